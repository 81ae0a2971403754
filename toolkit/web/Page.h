// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// The page's side of the binding, in page.js. Places and sizes of the page's own controls are CSS
// pixels; the surface's are device pixels of the canvas. Colours are 0x00BBGGRR.
extern "C" {
/** The window's own settings and its font's family; the page's HTML carries the web font for it. */
void velmora_page_open(void* desktop, std::uint32_t background, const char* caption, const char* description,
    const unsigned char* icon, int iconSize, const char* family);
/** The window's client size in CSS pixels and its font; returns device pixels per CSS pixel, fitting
 * the window to the viewport. */
double velmora_page_set_client(int width, int height, int fontPixels);
/** The viewport in device pixels and the device's pixel ratio. */
double velmora_page_viewport(int* width, int* height);
/** Decodes text to UTF-8 into `out` where it fits; its length in bytes, or -1 if it is not valid. */
int velmora_page_decode(const unsigned char* bytes, int size, const char* encoding, char* out, int outSize);
void velmora_page_add_button(
    int index, const char* caption, std::uint32_t background, const char* name, const char* description);
/** A text box of that kind: read-only, scroll bars always there or never, wrapping at blanks. */
void velmora_page_add_text(int index, const char* text, std::uint32_t background, const char* name,
    const char* description, int readOnly, int verticalScrollBar, int horizontalScrollBar, int wrap);
/** Takes the picture of that file which the page's HTML holds, decoding while the program was compiled. */
void velmora_page_prepare_picture(int index, const char* file);
void velmora_page_add_picture(int index, std::uint32_t background, const char* name, const char* description);
/** What a screen reader finds for a control drawn on the surface. */
void velmora_page_add_drawn(int index, const char* name, const char* description);
void velmora_page_place(int index, int left, int top, int width, int height);
void velmora_page_set_visible(int index, int visible);
/** Puts a control right above the one stacked before it; the first right above the surface. */
void velmora_page_stack(int index, int first);
void velmora_page_focus(int index);
/** The control with the focus, or -1. */
int velmora_page_focused();
void velmora_page_timer_set(int index, double delayMs);
void velmora_page_timer_clear(int index);
/** A paint is due: soon, once the window's font is ready. */
void velmora_page_request_paint();

/** The surface's pixels, row after row, as the canvas holds its bytes; the canvas's new size. */
void velmora_page_surface(std::uint32_t* pixels, int width, int height);
/** Draws a caption into the surface's pixels, centred across the box from its top. */
void velmora_page_caption(
    int left, int top, int width, int height, const char* text, std::uint32_t colour, int fontPixels);
/** Puts an area of the surface's pixels on the canvas. */
void velmora_page_show_surface(int left, int top, int width, int height);

/** Shows the window with its top-left corner there, in CSS pixels, once its font is ready. */
void velmora_page_show_window(double left, double top, double fit);
void velmora_page_error_line(const char* line);
void velmora_page_report(const char* caption, const char* text);
/** The window taken from the page, or once the report in its place is closed. */
void velmora_page_destroy();
/** Says in the page's live region that the window's timer started (1), started again (2) or stopped (0). */
void velmora_page_run(int state);
void velmora_page_quit(int status);
/** The browser's colour for a kind of thing: 0 a button's face, 1 a text box's ground. */
std::uint32_t velmora_page_system_colour(int kind);
}
