// The image libraries besides libpng, opened by the first image of their
// format: libjpeg-turbo's TurboJPEG, libwebp and libtiff. A launch that shows
// only PNG images loads none of them. Every function of these libraries that
// the program calls is defined here.
#include <tiffio.h>
#include <turbojpeg.h>
// libwebp declares its functions visible; the definitions here are hidden.
#define WEBP_EXTERN extern
#include <webp/decode.h>

#include "lazy/library.h"

namespace {
lazy::Library libturbojpeg("libturbojpeg.so.0");
lazy::Library libwebp("libwebp.so.7");
lazy::Library libtiff("libtiff.so.6");
}  // namespace

// libturbojpeg.so.0
LUMIRA_LAZY_FUNCTION(libturbojpeg, tjhandle, tjInitDecompress, (void), ())
LUMIRA_LAZY_FUNCTION(libturbojpeg, tjhandle, tjInitCompress, (void), ())
LUMIRA_LAZY_FUNCTION(libturbojpeg, int, tjDestroy, (tjhandle handle), (handle))
LUMIRA_LAZY_FUNCTION(libturbojpeg, int, tjDecompressHeader3,
                     (tjhandle handle, const unsigned char* jpegBuf, unsigned long jpegSize, int* width, int* height,
                      int* jpegSubsamp, int* jpegColorspace),
                     (handle, jpegBuf, jpegSize, width, height, jpegSubsamp, jpegColorspace))
LUMIRA_LAZY_FUNCTION(libturbojpeg, int, tjDecompress2,
                     (tjhandle handle, const unsigned char* jpegBuf, unsigned long jpegSize, unsigned char* dstBuf,
                      int width, int pitch, int height, int pixelFormat, int flags),
                     (handle, jpegBuf, jpegSize, dstBuf, width, pitch, height, pixelFormat, flags))
LUMIRA_LAZY_FUNCTION(libturbojpeg, int, tjCompress2,
                     (tjhandle handle, const unsigned char* srcBuf, int width, int pitch, int height, int pixelFormat,
                      unsigned char** jpegBuf, unsigned long* jpegSize, int jpegSubsamp, int jpegQual, int flags),
                     (handle, srcBuf, width, pitch, height, pixelFormat, jpegBuf, jpegSize, jpegSubsamp, jpegQual,
                      flags))
LUMIRA_LAZY_FUNCTION(libturbojpeg, void, tjFree, (unsigned char* buffer), (buffer))
LUMIRA_LAZY_FUNCTION(libturbojpeg, char*, tjGetErrorStr2, (tjhandle handle), (handle))
LUMIRA_LAZY_FUNCTION(libturbojpeg, int, tjGetErrorCode, (tjhandle handle), (handle))

// libwebp.so.7
LUMIRA_LAZY_FUNCTION(libwebp, VP8StatusCode, WebPGetFeaturesInternal,
                     (const uint8_t* data, size_t data_size, WebPBitstreamFeatures* features, int version),
                     (data, data_size, features, version))
LUMIRA_LAZY_FUNCTION(libwebp, uint8_t*, WebPDecodeRGBAInto,
                     (const uint8_t* data, size_t data_size, uint8_t* output_buffer, size_t output_buffer_size,
                      int output_stride),
                     (data, data_size, output_buffer, output_buffer_size, output_stride))
LUMIRA_LAZY_FUNCTION(libwebp, uint8_t*, WebPDecodeRGBInto,
                     (const uint8_t* data, size_t data_size, uint8_t* output_buffer, size_t output_buffer_size,
                      int output_stride),
                     (data, data_size, output_buffer, output_buffer_size, output_stride))

// libtiff.so.6
LUMIRA_LAZY_FUNCTION(libtiff, TIFFOpenOptions*, TIFFOpenOptionsAlloc, (void), ())
LUMIRA_LAZY_FUNCTION(libtiff, void, TIFFOpenOptionsFree, (TIFFOpenOptions * options), (options))
LUMIRA_LAZY_FUNCTION(libtiff, void, TIFFOpenOptionsSetMaxSingleMemAlloc,
                     (TIFFOpenOptions * opts, tmsize_t max_single_mem_alloc), (opts, max_single_mem_alloc))
LUMIRA_LAZY_FUNCTION(libtiff, void, TIFFOpenOptionsSetErrorHandlerExtR,
                     (TIFFOpenOptions * opts, TIFFErrorHandlerExtR handler, void* errorhandler_user_data),
                     (opts, handler, errorhandler_user_data))
LUMIRA_LAZY_FUNCTION(libtiff, void, TIFFOpenOptionsSetWarningHandlerExtR,
                     (TIFFOpenOptions * opts, TIFFErrorHandlerExtR handler, void* warnhandler_user_data),
                     (opts, handler, warnhandler_user_data))
LUMIRA_LAZY_FUNCTION(libtiff, TIFF*, TIFFClientOpenExt,
                     (const char* name, const char* mode, thandle_t clientdata, TIFFReadWriteProc readproc,
                      TIFFReadWriteProc writeproc, TIFFSeekProc seekproc, TIFFCloseProc closeproc,
                      TIFFSizeProc sizeproc, TIFFMapFileProc mapproc, TIFFUnmapFileProc unmapproc,
                      TIFFOpenOptions* opts),
                     (name, mode, clientdata, readproc, writeproc, seekproc, closeproc, sizeproc, mapproc, unmapproc,
                      opts))
LUMIRA_LAZY_FUNCTION(libtiff, void, TIFFClose, (TIFF * tif), (tif))
LUMIRA_LAZY_FUNCTION(libtiff, int, TIFFRGBAImageOK, (TIFF * tif, char message[1024]), (tif, message))
LUMIRA_LAZY_FUNCTION(libtiff, int, TIFFRGBAImageBegin,
                     (TIFFRGBAImage * image, TIFF* tif, int stop, char message[1024]), (image, tif, stop, message))
LUMIRA_LAZY_FUNCTION(libtiff, int, TIFFRGBAImageGet, (TIFFRGBAImage * image, uint32_t* raster, uint32_t w, uint32_t h),
                     (image, raster, w, h))
LUMIRA_LAZY_FUNCTION(libtiff, void, TIFFRGBAImageEnd, (TIFFRGBAImage * image), (image))
