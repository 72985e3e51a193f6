// The text engine's libraries, opened by the first text laid out: Pango,
// cairo and fontconfig, and FreeType, HarfBuzz and GLib beneath them. A
// launch that draws no text loads none of them. Every function of these
// libraries that the program calls is defined here.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <glib-object.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "lazy/library.h"

namespace {
lazy::Library libpango("libpango-1.0.so.0");
lazy::Library libpangocairo("libpangocairo-1.0.so.0");
lazy::Library libpangoft2("libpangoft2-1.0.so.0");
lazy::Library libcairo("libcairo.so.2");
lazy::Library libfontconfig("libfontconfig.so.1");
lazy::Library libgobject("libgobject-2.0.so.0");
lazy::Library libglib("libglib-2.0.so.0");
}  // namespace

// libpangocairo-1.0.so.0
LUMIRA_LAZY_FUNCTION(libpangocairo, void, pango_cairo_context_set_font_options,
                     (PangoContext * context, const cairo_font_options_t* options), (context, options))
LUMIRA_LAZY_FUNCTION(libpangocairo, PangoFontMap*, pango_cairo_font_map_new_for_font_type, (cairo_font_type_t fonttype),
                     (fonttype))
LUMIRA_LAZY_FUNCTION(libpangocairo, void, pango_cairo_layout_line_path, (cairo_t * cr, PangoLayoutLine* line),
                     (cr, line))
LUMIRA_LAZY_FUNCTION(libpangocairo, void, pango_cairo_show_layout_line, (cairo_t * cr, PangoLayoutLine* line),
                     (cr, line))

// libpangoft2-1.0.so.0
LUMIRA_LAZY_FUNCTION(libpangoft2, void, pango_fc_font_map_config_changed, (PangoFcFontMap * fcfontmap), (fcfontmap))
LUMIRA_LAZY_FUNCTION(libpangoft2, GType, pango_fc_font_map_get_type, (void), ())

// libpango-1.0.so.0
LUMIRA_LAZY_FUNCTION(libpango, PangoAttribute*, pango_attr_font_desc_new, (const PangoFontDescription* desc), (desc))
LUMIRA_LAZY_FUNCTION(libpango, PangoAttribute*, pango_attr_foreground_alpha_new, (guint16 alpha), (alpha))
LUMIRA_LAZY_FUNCTION(libpango, PangoAttribute*, pango_attr_foreground_new, (guint16 red, guint16 green, guint16 blue),
                     (red, green, blue))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_attr_list_insert, (PangoAttrList * list, PangoAttribute* attr), (list, attr))
LUMIRA_LAZY_FUNCTION(libpango, PangoAttrList*, pango_attr_list_new, (void), ())
LUMIRA_LAZY_FUNCTION(libpango, void, pango_attr_list_unref, (PangoAttrList * list), (list))
LUMIRA_LAZY_FUNCTION(libpango, PangoAttribute*, pango_attr_shape_new,
                     (const PangoRectangle* ink_rect, const PangoRectangle* logical_rect), (ink_rect, logical_rect))
LUMIRA_LAZY_FUNCTION(libpango, PangoAttribute*, pango_attr_underline_new, (PangoUnderline underline), (underline))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_context_changed, (PangoContext * context), (context))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_context_set_base_dir, (PangoContext * context, PangoDirection direction),
                     (context, direction))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_context_set_language, (PangoContext * context, PangoLanguage* language),
                     (context, language))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_context_set_round_glyph_positions,
                     (PangoContext * context, gboolean round_positions), (context, round_positions))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_font_description_free, (PangoFontDescription * desc), (desc))
LUMIRA_LAZY_FUNCTION(libpango, PangoFontDescription*, pango_font_description_new, (void), ())
LUMIRA_LAZY_FUNCTION(libpango, void, pango_font_description_set_absolute_size,
                     (PangoFontDescription * desc, double size), (desc, size))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_font_description_set_family,
                     (PangoFontDescription * desc, const char* family), (desc, family))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_font_description_set_style, (PangoFontDescription * desc, PangoStyle style),
                     (desc, style))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_font_description_set_weight,
                     (PangoFontDescription * desc, PangoWeight weight), (desc, weight))
LUMIRA_LAZY_FUNCTION(libpango, PangoContext*, pango_font_map_create_context, (PangoFontMap * fontmap), (fontmap))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_font_map_list_families,
                     (PangoFontMap * fontmap, PangoFontFamily*** families, int* n_families),
                     (fontmap, families, n_families))
LUMIRA_LAZY_FUNCTION(libpango, PangoLanguage*, pango_language_from_string, (const char* language), (language))
LUMIRA_LAZY_FUNCTION(libpango, PangoLayout*, pango_layout_copy, (PangoLayout * src), (src))
LUMIRA_LAZY_FUNCTION(libpango, PangoLayoutIter*, pango_layout_get_iter, (PangoLayout * layout), (layout))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_layout_iter_free, (PangoLayoutIter * iter), (iter))
LUMIRA_LAZY_FUNCTION(libpango, int, pango_layout_iter_get_baseline, (PangoLayoutIter * iter), (iter))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_layout_iter_get_line_extents,
                     (PangoLayoutIter * iter, PangoRectangle* ink_rect, PangoRectangle* logical_rect),
                     (iter, ink_rect, logical_rect))
LUMIRA_LAZY_FUNCTION(libpango, PangoLayoutLine*, pango_layout_iter_get_line_readonly, (PangoLayoutIter * iter), (iter))
LUMIRA_LAZY_FUNCTION(libpango, gboolean, pango_layout_iter_next_line, (PangoLayoutIter * iter), (iter))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_layout_line_index_to_x,
                     (PangoLayoutLine * line, int index_, gboolean trailing, int* x_pos),
                     (line, index_, trailing, x_pos))
LUMIRA_LAZY_FUNCTION(libpango, PangoLayout*, pango_layout_new, (PangoContext * context), (context))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_layout_set_alignment, (PangoLayout * layout, PangoAlignment alignment),
                     (layout, alignment))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_layout_set_attributes, (PangoLayout * layout, PangoAttrList* attrs),
                     (layout, attrs))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_layout_set_auto_dir, (PangoLayout * layout, gboolean auto_dir),
                     (layout, auto_dir))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_layout_set_font_description,
                     (PangoLayout * layout, const PangoFontDescription* desc), (layout, desc))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_layout_set_text, (PangoLayout * layout, const char* text, int length),
                     (layout, text, length))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_layout_set_width, (PangoLayout * layout, int width), (layout, width))
LUMIRA_LAZY_FUNCTION(libpango, void, pango_layout_set_wrap, (PangoLayout * layout, PangoWrapMode wrap), (layout, wrap))

// libcairo.so.2
LUMIRA_LAZY_FUNCTION(libcairo, cairo_t*, cairo_create, (cairo_surface_t * target), (target))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_debug_reset_static_data, (void), ())
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_destroy, (cairo_t * cr), (cr))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_fill, (cairo_t * cr), (cr))
LUMIRA_LAZY_FUNCTION(libcairo, cairo_font_options_t*, cairo_font_options_create, (void), ())
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_font_options_destroy, (cairo_font_options_t * options), (options))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_font_options_set_antialias,
                     (cairo_font_options_t * options, cairo_antialias_t antialias), (options, antialias))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_font_options_set_hint_metrics,
                     (cairo_font_options_t * options, cairo_hint_metrics_t hint_metrics), (options, hint_metrics))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_font_options_set_hint_style,
                     (cairo_font_options_t * options, cairo_hint_style_t hint_style), (options, hint_style))
LUMIRA_LAZY_FUNCTION(libcairo, cairo_pattern_t*, cairo_get_source, (cairo_t * cr), (cr))
LUMIRA_LAZY_FUNCTION(libcairo, cairo_surface_t*, cairo_image_surface_create,
                     (cairo_format_t format, int width, int height), (format, width, height))
LUMIRA_LAZY_FUNCTION(libcairo, cairo_surface_t*, cairo_image_surface_create_for_data,
                     (unsigned char* data, cairo_format_t format, int width, int height, int stride),
                     (data, format, width, height, stride))
LUMIRA_LAZY_FUNCTION(libcairo, unsigned char*, cairo_image_surface_get_data, (cairo_surface_t * surface), (surface))
LUMIRA_LAZY_FUNCTION(libcairo, int, cairo_image_surface_get_stride, (cairo_surface_t * surface), (surface))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_move_to, (cairo_t * cr, double x, double y), (cr, x, y))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_new_path, (cairo_t * cr), (cr))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_pattern_set_extend, (cairo_pattern_t * pattern, cairo_extend_t extend),
                     (pattern, extend))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_rectangle, (cairo_t * cr, double x, double y, double width, double height),
                     (cr, x, y, width, height))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_restore, (cairo_t * cr), (cr))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_save, (cairo_t * cr), (cr))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_scale, (cairo_t * cr, double sx, double sy), (cr, sx, sy))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_set_line_width, (cairo_t * cr, double width), (cr, width))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_set_source_rgba,
                     (cairo_t * cr, double red, double green, double blue, double alpha), (cr, red, green, blue, alpha))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_set_source_surface,
                     (cairo_t * cr, cairo_surface_t* surface, double x, double y), (cr, surface, x, y))
LUMIRA_LAZY_FUNCTION(libcairo, cairo_status_t, cairo_status, (cairo_t * cr), (cr))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_stroke, (cairo_t * cr), (cr))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_surface_destroy, (cairo_surface_t * surface), (surface))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_surface_flush, (cairo_surface_t * surface), (surface))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_surface_mark_dirty, (cairo_surface_t * surface), (surface))
LUMIRA_LAZY_FUNCTION(libcairo, cairo_status_t, cairo_surface_status, (cairo_surface_t * surface), (surface))
LUMIRA_LAZY_FUNCTION(libcairo, void, cairo_translate, (cairo_t * cr, double tx, double ty), (cr, tx, ty))

// libfontconfig.so.1
LUMIRA_LAZY_FUNCTION(libfontconfig, FcBool, FcConfigAppFontAddFile, (FcConfig * config, const FcChar8* file),
                     (config, file))
LUMIRA_LAZY_FUNCTION(libfontconfig, FcConfig*, FcConfigGetCurrent, (void), ())
LUMIRA_LAZY_FUNCTION(libfontconfig, FcFontSet*, FcConfigGetFonts, (FcConfig * config, FcSetName set), (config, set))
LUMIRA_LAZY_FUNCTION(libfontconfig, FcBool, FcConfigSubstitute, (FcConfig * config, FcPattern* p, FcMatchKind kind),
                     (config, p, kind))
LUMIRA_LAZY_FUNCTION(libfontconfig, void, FcDefaultSubstitute, (FcPattern * pattern), (pattern))
LUMIRA_LAZY_FUNCTION(libfontconfig, void, FcFini, (void), ())
LUMIRA_LAZY_FUNCTION(libfontconfig, FcPattern*, FcFontMatch, (FcConfig * config, FcPattern* p, FcResult* result),
                     (config, p, result))
LUMIRA_LAZY_FUNCTION(libfontconfig, FcPattern*, FcNameParse, (const FcChar8* name), (name))
LUMIRA_LAZY_FUNCTION(libfontconfig, void, FcPatternDestroy, (FcPattern * p), (p))
LUMIRA_LAZY_FUNCTION(libfontconfig, FcResult, FcPatternGetDouble,
                     (const FcPattern* p, const char* object, int n, double* d), (p, object, n, d))
LUMIRA_LAZY_FUNCTION(libfontconfig, FcResult, FcPatternGetInteger,
                     (const FcPattern* p, const char* object, int n, int* i), (p, object, n, i))
LUMIRA_LAZY_FUNCTION(libfontconfig, FcResult, FcPatternGetString,
                     (const FcPattern* p, const char* object, int n, FcChar8** s), (p, object, n, s))

// libgobject-2.0.so.0
LUMIRA_LAZY_FUNCTION(libgobject, void, g_object_unref, (gpointer object), (object))
LUMIRA_LAZY_FUNCTION(libgobject, GTypeInstance*, g_type_check_instance_cast,
                     (GTypeInstance * instance, GType iface_type), (instance, iface_type))

// libglib-2.0.so.0
LUMIRA_LAZY_FUNCTION(libglib, void, g_free, (gpointer mem), (mem))
