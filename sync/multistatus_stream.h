// SPDX-License-Identifier: MIT
// A multistatus read while it arrives: the client feeds what the network brings, a thread
// of its own parses it, and the answer is never held whole (a calendar of thousands of
// tasks would be, twice over).
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <thread>

#include "sync/dav_multistatus.h"

class ChunkPipe;

class MultistatusStream {
public:
    MultistatusStream();
    ~MultistatusStream();  // abandons a read not finished
    MultistatusStream(const MultistatusStream&) = delete;
    MultistatusStream& operator=(const MultistatusStream&) = delete;

    void Feed(QByteArray chunk);
    // The whole answer has come: the parse's result.
    bool Finish(DavMultistatus& out, QString& error);

private:
    std::unique_ptr<ChunkPipe> m_pipe;
    DavMultistatus m_result;
    QString m_error;
    bool m_ok = false;
    std::thread m_parser;
};
