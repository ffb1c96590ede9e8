// libpng for the program itself, opened at its first use: a screenshot, or a
// face whose glyphs are PNG pictures (which FreeType decodes through it). A
// start then maps neither libpng nor the maths library and zlib that it
// needs. The functions below are the libpng calls that the host and
// FreeType make, each handed on to the library opened; built into the
// program only, where FreeType is linked from its archive (the tests link
// libpng itself).
#include <png.h>

#include <cstdlib>

#include "host/system/shared_library.h"

namespace {

struct PngCalls {
  decltype(&::png_create_info_struct) create_info_struct;
  decltype(&::png_create_read_struct) create_read_struct;
  decltype(&::png_create_write_struct) create_write_struct;
  decltype(&::png_destroy_read_struct) destroy_read_struct;
  decltype(&::png_destroy_write_struct) destroy_write_struct;
  decltype(&::png_error) error;
  decltype(&::png_get_IHDR) get_IHDR;
  decltype(&::png_get_error_ptr) get_error_ptr;
  decltype(&::png_get_io_ptr) get_io_ptr;
  decltype(&::png_get_valid) get_valid;
  decltype(&::png_read_end) read_end;
  decltype(&::png_read_image) read_image;
  decltype(&::png_read_info) read_info;
  decltype(&::png_read_update_info) read_update_info;
  decltype(&::png_set_IHDR) set_IHDR;
  decltype(&::png_set_expand_gray_1_2_4_to_8) set_expand_gray_1_2_4_to_8;
  decltype(&::png_set_filler) set_filler;
  decltype(&::png_set_gray_to_rgb) set_gray_to_rgb;
  decltype(&::png_set_interlace_handling) set_interlace_handling;
  decltype(&::png_set_longjmp_fn) set_longjmp_fn;
  decltype(&::png_set_packing) set_packing;
  decltype(&::png_set_palette_to_rgb) set_palette_to_rgb;
  decltype(&::png_set_read_fn) set_read_fn;
  decltype(&::png_set_read_user_transform_fn) set_read_user_transform_fn;
  decltype(&::png_set_strip_16) set_strip_16;
  decltype(&::png_set_tRNS_to_alpha) set_tRNS_to_alpha;
  decltype(&::png_set_write_fn) set_write_fn;
  decltype(&::png_write_end) write_end;
  decltype(&::png_write_info) write_info;
  decltype(&::png_write_row) write_row;
};

// The library's calls; null when it or one of them is missing, which only
// the two calls that make a reading or a writing structure can meet: they
// answer null, as libpng does when it cannot make one, and nothing else is
// called without such a structure.
const PngCalls* Png() {
  static PngCalls calls;
  static const bool loaded = [] {
    static host::SharedLibrary library("libpng16.so.16");
    PngCalls& c = calls;
    bool all = true;
    all &= library.Load("png_create_info_struct", c.create_info_struct);
    all &= library.Load("png_create_read_struct", c.create_read_struct);
    all &= library.Load("png_create_write_struct", c.create_write_struct);
    all &= library.Load("png_destroy_read_struct", c.destroy_read_struct);
    all &= library.Load("png_destroy_write_struct", c.destroy_write_struct);
    all &= library.Load("png_error", c.error);
    all &= library.Load("png_get_IHDR", c.get_IHDR);
    all &= library.Load("png_get_error_ptr", c.get_error_ptr);
    all &= library.Load("png_get_io_ptr", c.get_io_ptr);
    all &= library.Load("png_get_valid", c.get_valid);
    all &= library.Load("png_read_end", c.read_end);
    all &= library.Load("png_read_image", c.read_image);
    all &= library.Load("png_read_info", c.read_info);
    all &= library.Load("png_read_update_info", c.read_update_info);
    all &= library.Load("png_set_IHDR", c.set_IHDR);
    all &= library.Load("png_set_expand_gray_1_2_4_to_8", c.set_expand_gray_1_2_4_to_8);
    all &= library.Load("png_set_filler", c.set_filler);
    all &= library.Load("png_set_gray_to_rgb", c.set_gray_to_rgb);
    all &= library.Load("png_set_interlace_handling", c.set_interlace_handling);
    all &= library.Load("png_set_longjmp_fn", c.set_longjmp_fn);
    all &= library.Load("png_set_packing", c.set_packing);
    all &= library.Load("png_set_palette_to_rgb", c.set_palette_to_rgb);
    all &= library.Load("png_set_read_fn", c.set_read_fn);
    all &= library.Load("png_set_read_user_transform_fn", c.set_read_user_transform_fn);
    all &= library.Load("png_set_strip_16", c.set_strip_16);
    all &= library.Load("png_set_tRNS_to_alpha", c.set_tRNS_to_alpha);
    all &= library.Load("png_set_write_fn", c.set_write_fn);
    all &= library.Load("png_write_end", c.write_end);
    all &= library.Load("png_write_info", c.write_info);
    all &= library.Load("png_write_row", c.write_row);
    return all;
  }();
  return loaded ? &calls : nullptr;
}

// Every call but the two makers is made with a structure that one of them
// made, so the library is open.
const PngCalls& Opened() { return *Png(); }

}  // namespace

png_structp png_create_read_struct(png_const_charp version, png_voidp errorPointer,
                                   png_error_ptr onError, png_error_ptr onWarning) {
  const PngCalls* calls = Png();
  return calls ? calls->create_read_struct(version, errorPointer, onError, onWarning) : nullptr;
}

png_structp png_create_write_struct(png_const_charp version, png_voidp errorPointer,
                                    png_error_ptr onError, png_error_ptr onWarning) {
  const PngCalls* calls = Png();
  return calls ? calls->create_write_struct(version, errorPointer, onError, onWarning) : nullptr;
}

png_infop png_create_info_struct(png_const_structrp png) {
  return Opened().create_info_struct(png);
}

void png_destroy_read_struct(png_structpp png, png_infopp info, png_infopp endInfo) {
  // libpng takes a null structure as nothing to destroy.
  if (png == nullptr || *png == nullptr) return;
  Opened().destroy_read_struct(png, info, endInfo);
}

void png_destroy_write_struct(png_structpp png, png_infopp info) {
  if (png == nullptr || *png == nullptr) return;
  Opened().destroy_write_struct(png, info);
}

void png_error(png_const_structrp png, png_const_charp message) {
  Opened().error(png, message);
  std::abort();  // libpng's error never returns
}

png_uint_32 png_get_IHDR(png_const_structrp png, png_const_inforp info, png_uint_32* width,
                         png_uint_32* height, int* bitDepth, int* colorType, int* interlace,
                         int* compression, int* filter) {
  return Opened().get_IHDR(png, info, width, height, bitDepth, colorType, interlace, compression,
                           filter);
}

png_voidp png_get_error_ptr(png_const_structrp png) { return Opened().get_error_ptr(png); }
png_voidp png_get_io_ptr(png_const_structrp png) { return Opened().get_io_ptr(png); }

png_uint_32 png_get_valid(png_const_structrp png, png_const_inforp info, png_uint_32 flag) {
  return Opened().get_valid(png, info, flag);
}

void png_read_end(png_structrp png, png_inforp info) { Opened().read_end(png, info); }
void png_read_image(png_structrp png, png_bytepp image) { Opened().read_image(png, image); }
void png_read_info(png_structrp png, png_inforp info) { Opened().read_info(png, info); }
void png_read_update_info(png_structrp png, png_inforp info) {
  Opened().read_update_info(png, info);
}

void png_set_IHDR(png_const_structrp png, png_inforp info, png_uint_32 width, png_uint_32 height,
                  int bitDepth, int colorType, int interlace, int compression, int filter) {
  Opened().set_IHDR(png, info, width, height, bitDepth, colorType, interlace, compression, filter);
}

void png_set_expand_gray_1_2_4_to_8(png_structrp png) { Opened().set_expand_gray_1_2_4_to_8(png); }
void png_set_filler(png_structrp png, png_uint_32 filler, int flags) {
  Opened().set_filler(png, filler, flags);
}
void png_set_gray_to_rgb(png_structrp png) { Opened().set_gray_to_rgb(png); }
int png_set_interlace_handling(png_structrp png) { return Opened().set_interlace_handling(png); }

jmp_buf* png_set_longjmp_fn(png_structrp png, png_longjmp_ptr jump, size_t size) {
  return Opened().set_longjmp_fn(png, jump, size);
}

void png_set_packing(png_structrp png) { Opened().set_packing(png); }
void png_set_palette_to_rgb(png_structrp png) { Opened().set_palette_to_rgb(png); }
void png_set_read_fn(png_structrp png, png_voidp io, png_rw_ptr read) {
  Opened().set_read_fn(png, io, read);
}
void png_set_read_user_transform_fn(png_structrp png, png_user_transform_ptr transform) {
  Opened().set_read_user_transform_fn(png, transform);
}
void png_set_strip_16(png_structrp png) { Opened().set_strip_16(png); }
void png_set_tRNS_to_alpha(png_structrp png) { Opened().set_tRNS_to_alpha(png); }
void png_set_write_fn(png_structrp png, png_voidp io, png_rw_ptr write, png_flush_ptr flush) {
  Opened().set_write_fn(png, io, write, flush);
}
void png_write_end(png_structrp png, png_inforp info) { Opened().write_end(png, info); }
void png_write_info(png_structrp png, png_const_inforp info) { Opened().write_info(png, info); }
void png_write_row(png_structrp png, png_const_bytep row) { Opened().write_row(png, row); }
