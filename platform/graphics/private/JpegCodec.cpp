/*
 * Decodes JPEG data held in memory with libjpeg. libjpeg errors longjmp back into RunHeader or
 * RunDecode, which turn them into a returned message number. ReadHeader and Decode then destroy
 * the decompressor and free the malloc'd state and pixels, and only then throw, so no C++
 * exception crosses libjpeg. A picture beyond ImageLimits is flagged in TooBig instead of being
 * decoded, and ends in EOutOfResources.
 */
#include "platform/graphics/private/JpegCodec.h"
#include "platform/graphics/GraphicsErrors.h"
#include "platform/graphics/private/ImageLimits.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// libjpeg reports errors through error_exit, which must not return: it jumps back to the
// decoding frame with the message number. Only plain data lives in the frames it unwinds.
struct TErrorMgr {
    jpeg_error_mgr Pub;
    jmp_buf Jump;
    int Code;
};

void ErrorExit(j_common_ptr CInfo) {
    auto* err = reinterpret_cast<TErrorMgr*>(CInfo->err);
    // Keeps the message number for the exception text before jumping.
    err->Code = err->Pub.msg_code;
    longjmp(err->Jump, 1);
}

// Warnings are silent, except the end of the data arriving before the picture is complete:
// a truncated file is an error rather than a picture with a grey bottom.
void EmitMessage(j_common_ptr CInfo, int MsgLevel) {
    auto* err = reinterpret_cast<TErrorMgr*>(CInfo->err);
    if (MsgLevel < 0) {
        // Negative levels are warnings; positive levels are trace messages and are dropped.
        if (err->Pub.msg_code == JWRN_JPEG_EOF) {
            err->Code = err->Pub.msg_code;
            longjmp(err->Jump, 1);
        }
        err->Pub.num_warnings++;
    }
}

// Formatted output of messages is suppressed.
void OutputMessage(j_common_ptr) {}

struct TDecodeState {
    jpeg_decompress_struct CInfo;
    TErrorMgr Err;
    // Output, allocated with malloc so that a jump out of libjpeg leaks nothing the caller
    // cannot free.
    unsigned char* Pixels;
    size_t Stride;
    int Width;
    int Height;
    int Channels;
    bool Indexed;
    int PaletteSize;
    unsigned int Palette[256];
    int TooBig;
};

void InitState(TDecodeState* St) {
    // Zeroing leaves Pixels null, so the std::free in Decode is a no-op when decoding never
    // allocated.
    std::memset(St, 0, sizeof *St);
    St->CInfo.err = jpeg_std_error(&St->Err.Pub);
    St->Err.Pub.error_exit = ErrorExit;
    St->Err.Pub.emit_message = EmitMessage;
    St->Err.Pub.output_message = OutputMessage;
}

// The header part shared by both entries; returns 0 or the libjpeg message number.
int RunHeader(TDecodeState* St, const uint8_t* Data, size_t Size) {
    // Each entry point sets its own jump target, because a jump may only return into a frame that
    // is still running.
    if (setjmp(St->Err.Jump))
        return St->Err.Code;
    jpeg_create_decompress(&St->CInfo);
    jpeg_mem_src(&St->CInfo, Data, static_cast<unsigned long>(Size));
    jpeg_read_header(&St->CInfo, TRUE);
    // Arithmetic-coded files are refused with libjpeg's own not-implemented number.
    if (St->CInfo.arith_code)
        return JERR_ARITH_NOTIMPL;
    // The header still counts as read; the flag lets the caller free everything before it raises
    // EOutOfResources.
    if (!ImageLimits::Allowed(St->CInfo.image_width, St->CInfo.image_height)) {
        St->TooBig = 1;
        return 0;
    }
    return 0;
}

int RunDecode(TDecodeState* St, bool Quantize) {
    if (setjmp(St->Err.Jump))
        return St->Err.Code;
    j_decompress_ptr c = &St->CInfo;
    const bool gray = c->jpeg_color_space == JCS_GRAYSCALE;
    c->scale_num = 1;
    c->scale_denom = 1;
    c->dct_method = JDCT_FLOAT;
    c->do_fancy_upsampling = TRUE;
    c->do_block_smoothing = c->progressive_mode ? TRUE : FALSE;
    // Grayscale pictures, and colour ones when Quantize is set, come out as indices into at most
    // 236 colours chosen in two passes with Floyd-Steinberg dithering. Other colour pictures come
    // out as three bytes per pixel, blue, green, red, which is the layout of Format_BGR888.
    if (gray || Quantize) {
        c->out_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
        c->quantize_colors = TRUE;
        c->desired_number_of_colors = 236;
        c->two_pass_quantize = TRUE;
        c->dither_mode = JDITHER_FS;
    } else {
        c->out_color_space = JCS_EXT_BGR;
        c->quantize_colors = FALSE;
    }
    jpeg_start_decompress(c);
    St->Width = static_cast<int>(c->output_width);
    St->Height = static_cast<int>(c->output_height);
    St->Channels = c->output_components;
    St->Indexed = c->quantize_colors != 0;
    // Rows are packed without padding, so a 100-pixel colour row is 300 bytes and an indexed one
    // is 100.
    St->Stride = static_cast<size_t>(St->Width) * St->Channels;
    St->Pixels = static_cast<unsigned char*>(std::malloc(St->Stride * St->Height + 1));
    if (!St->Pixels)
        return JERR_OUT_OF_MEMORY;
    // Each scanline is read straight into its place in the buffer.
    while (c->output_scanline < c->output_height) {
        JSAMPROW row = St->Pixels + St->Stride * c->output_scanline;
        jpeg_read_scanlines(c, &row, 1);
    }
    if (St->Indexed) {
        St->PaletteSize = c->actual_number_of_colors;
        for (int i = 0; i < St->PaletteSize && i < 256; ++i) {
            unsigned r, g, b;
            if (c->out_color_components == 1) {
                // A one-component colormap is grey, repeated into all three channels.
                r = g = b = c->colormap[0][i];
            } else {
                r = c->colormap[0][i];
                g = c->colormap[1][i];
                b = c->colormap[2][i];
            }
            // Packed as an opaque QRgb.
            St->Palette[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    jpeg_finish_decompress(c);
    return 0;
}

[[noreturn]] void RaiseJpegError(int Code) { throw EJPEG(Format("JPEG error #%d", {Code})); }

} // namespace

namespace JpegCodec {

// The message number that EJPEG carries for data ending before the picture is complete.
int TruncatedErrorCode() { return JWRN_JPEG_EOF; }

THeader ReadHeader(const uint8_t* Data, size_t Size) {
    auto* st = static_cast<TDecodeState*>(std::malloc(sizeof(TDecodeState)));
    if (!st)
        throw EOutOfMemory();
    InitState(st);
    // Empty input is reported as libjpeg's empty-input error without calling libjpeg.
    int code = Size == 0 ? JERR_INPUT_EMPTY : RunHeader(st, Data, Size);
    THeader h;
    const bool tooBig = st->TooBig != 0;
    // The fields are copied before the decompressor is destroyed.
    if (code == 0) {
        h.Width = static_cast<int>(st->CInfo.image_width);
        h.Height = static_cast<int>(st->CInfo.image_height);
        h.Components = st->CInfo.num_components;
        h.Grayscale = st->CInfo.jpeg_color_space == JCS_GRAYSCALE;
        h.Progressive = st->CInfo.progressive_mode != 0;
    }
    jpeg_destroy_decompress(&st->CInfo);
    std::free(st);
    if (code != 0)
        RaiseJpegError(code);
    if (tooBig)
        throw EOutOfResources();
    return h;
}

QImage Decode(const uint8_t* Data, size_t Size, bool Quantize) {
    auto* st = static_cast<TDecodeState*>(std::malloc(sizeof(TDecodeState)));
    if (!st)
        throw EOutOfMemory();
    InitState(st);
    int code = Size == 0 ? JERR_INPUT_EMPTY : RunHeader(st, Data, Size);
    if (code == 0 && !st->TooBig)
        code = RunDecode(st, Quantize);
    QImage img;
    if (code == 0 && !st->TooBig) {
        if (st->Indexed) {
            img = QImage(st->Width, st->Height, QImage::Format_Indexed8);
            // A null image, from a failed allocation, ends in EOutOfResources below.
            if (!img.isNull()) {
                QList<QRgb> table(st->Palette, st->Palette + st->PaletteSize);
                img.setColorTable(table);
            }
        } else {
            img = QImage(st->Width, st->Height, QImage::Format_BGR888);
        }
        if (!img.isNull())
            for (int y = 0; y < st->Height; ++y)
                std::memcpy(img.scanLine(y), st->Pixels + st->Stride * y, st->Stride);
    }
    const bool tooBig = st->TooBig != 0;
    jpeg_destroy_decompress(&st->CInfo);
    std::free(st->Pixels);
    std::free(st);
    if (code != 0)
        RaiseJpegError(code);
    if (tooBig || img.isNull())
        throw EOutOfResources();
    return img;
}

} // namespace JpegCodec
