// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// The page's side of the binding, in page.js. Places and sizes of the page's own controls are CSS
// pixels; the surface's are device pixels of the canvas. Colours are 0x00BBGGRR.
extern "C" {
void velmora_page_open(void* window, int width, int height, std::uint32_t background, const char* caption,
    const char* description, const unsigned char* icon, int iconSize);
void velmora_page_add_button(int index, const char* caption, std::uint32_t background, const char* name,
    const char* description);
void velmora_page_add_text(int index, const unsigned char* text, int size, const char* encoding, const char* name,
    const char* description);
void velmora_page_add_picture(int index, const unsigned char* picture, int size, std::uint32_t background,
    const char* name, const char* description);
/** What a screen reader finds for a control drawn on the surface. */
void velmora_page_add_drawn(int index, const char* name, const char* description);
void velmora_page_place(int index, int left, int top, int width, int height);
void velmora_page_set_visible(int index, int visible);
void velmora_page_focus(int index);
void velmora_page_timer_set(int index, double delayMs);
void velmora_page_timer_clear(int index);

/** The surface's pixels, row after row, as the canvas holds its bytes; the canvas's new size. */
void velmora_page_surface(std::uint32_t* pixels, int width, int height);
/** Draws a caption into the surface's pixels, centred across the box from its top. */
void velmora_page_caption(
    int left, int top, int width, int height, const char* text, std::uint32_t colour, int fontPixels);
/** Puts those pixels, an area's rows one after the other, on the canvas at the area. */
void velmora_page_show_surface(const std::uint32_t* pixels, int left, int top, int width, int height);

/** Shows the window once its font is ready: the first frame is the whole window. */
void velmora_page_show(const char* family, const unsigned char* font, int fontSize, int fontPixels, int focus);
void velmora_page_report(const char* title, const char* text);
}
