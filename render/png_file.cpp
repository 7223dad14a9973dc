// SPDX-License-Identifier: MIT
#include "render/png_file.h"

#include <png.h>

#include <QFile>
#include <cstdio>

namespace {

// libpng's structures and the file, released however the read ends.
class PngRead {
public:
    explicit PngRead(const QString& path) : m_file(std::fopen(QFile::encodeName(path).constData(), "rbe")) {
        if (m_file == nullptr) return;
        // Errors end the read through the jump buffer, quietly: the caller falls back to Qt's
        // reader, which says what is wrong where that is worth saying.
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &Fail, &IgnoreWarning);
        if (m_png != nullptr) m_info = png_create_info_struct(m_png);
    }
    ~PngRead() {
        if (m_png != nullptr) png_destroy_read_struct(&m_png, m_info != nullptr ? &m_info : nullptr, nullptr);
        if (m_file != nullptr) std::fclose(m_file);
    }
    PngRead(const PngRead&) = delete;
    PngRead& operator=(const PngRead&) = delete;

    bool IsPng() {
        png_byte signature[8];
        if (m_info == nullptr || std::fread(signature, 1, sizeof signature, m_file) != sizeof signature) return false;
        if (png_sig_cmp(signature, 0, sizeof signature) != 0) return false;
        png_init_io(m_png, m_file);
        png_set_sig_bytes(m_png, sizeof signature);
        return true;
    }

    // Reads the header and asks for 8-bit BGRA rows (BGRX without transparency), the byte
    // order of Qt's 32-bit formats on this machine. Only plain data lives here, as a libpng
    // error jumps out past any destructor.
    bool ReadHeader(png_uint_32& width, png_uint_32& height, bool& alpha, int& passes) {
        if (setjmp(png_jmpbuf(m_png))) return false;
        png_read_info(m_png, m_info);
        width = png_get_image_width(m_png, m_info);
        height = png_get_image_height(m_png, m_info);
        const png_byte colour = png_get_color_type(m_png, m_info);
        alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(m_png, m_info, PNG_INFO_tRNS) != 0;
        png_set_expand(m_png);
        png_set_scale_16(m_png);
        png_set_gray_to_rgb(m_png);
        if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            png_set_bgr(m_png);
            if (!alpha) png_set_filler(m_png, 0xff, PNG_FILLER_AFTER);
        } else {
            png_set_swap_alpha(m_png);
            if (!alpha) png_set_filler(m_png, 0xff, PNG_FILLER_BEFORE);
        }
        passes = png_set_interlace_handling(m_png);
        png_read_update_info(m_png, m_info);
        return png_get_rowbytes(m_png, m_info) == static_cast<png_size_t>(width) * 4;
    }

    bool ReadPixels(uchar* bits, qsizetype bytesPerLine, png_uint_32 height, int passes) {
        if (setjmp(png_jmpbuf(m_png))) return false;
        for (int pass = 0; pass < passes; ++pass) {
            for (png_uint_32 y = 0; y < height; ++y) png_read_row(m_png, bits + y * bytesPerLine, nullptr);
        }
        png_read_end(m_png, nullptr);
        return true;
    }

private:
    [[noreturn]] static void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void IgnoreWarning(png_structp, png_const_charp) {}

    std::FILE* m_file;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

}  // namespace

QImage ReadPngFile(const QString& path) {
    PngRead read(path);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool alpha = false;
    int passes = 1;
    if (!read.IsPng() || !read.ReadHeader(width, height, alpha, passes)) return {};
    QImage image(static_cast<int>(width), static_cast<int>(height),
                 alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Too large to hold: null, as Qt's reader gives.
    if (image.isNull() || !read.ReadPixels(image.bits(), image.bytesPerLine(), height, passes)) return {};
    return image;
}
