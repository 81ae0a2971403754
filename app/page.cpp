// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VelmoraProgram.h"

#include <web/PageWindow.h>

int main()
{
    // The window lives as long as the page, after main has returned to the browser's event loop.
    static velmora::toolkit::web::PageWindow window(velmora::app::velmoraProgram());
    window.load();
    window.show();
    return 0;
}
