// SPDX-License-Identifier: MIT
#include "sync/multistatus_stream.h"

#include <QIODevice>
#include <condition_variable>
#include <cstring>
#include <mutex>

// Bytes handed from the network's thread to the parser's, which waits for the next ones.
class ChunkPipe : public QIODevice {
public:
    ChunkPipe() { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }

    void Append(const QByteArray& chunk) {
        std::lock_guard<std::mutex> held(m_lock);
        m_data += chunk;
        m_ready.notify_one();
    }
    void Close() {
        std::lock_guard<std::mutex> held(m_lock);
        m_closed = true;
        m_ready.notify_one();
    }

protected:
    qint64 readData(char* data, qint64 most) override {
        std::unique_lock<std::mutex> held(m_lock);
        m_ready.wait(held, [this] { return m_read < m_data.size() || m_closed; });
        const qint64 n = std::min<qint64>(most, m_data.size() - m_read);
        std::memcpy(data, m_data.constData() + m_read, static_cast<size_t>(n));
        m_read += n;
        // What was read goes, so the pipe holds only what the parser has not reached.
        if (m_read > (1 << 20)) {
            m_data.remove(0, m_read);
            m_read = 0;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::mutex m_lock;
    std::condition_variable m_ready;
    QByteArray m_data;
    qint64 m_read = 0;
    bool m_closed = false;
};

MultistatusStream::MultistatusStream() : m_pipe(std::make_unique<ChunkPipe>()) {
    m_parser = std::thread([this] { m_ok = ParseMultistatus(m_pipe.get(), m_result, m_error); });
}

MultistatusStream::~MultistatusStream() {
    m_pipe->Close();
    if (m_parser.joinable()) m_parser.join();
}

void MultistatusStream::Feed(QByteArray chunk) {
    MarkControlCharacters(chunk);
    m_pipe->Append(chunk);
}

bool MultistatusStream::Finish(DavMultistatus& out, QString& error) {
    m_pipe->Close();
    if (m_parser.joinable()) m_parser.join();
    out = std::move(m_result);
    error = m_error;
    return m_ok;
}
