// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VelmoraProgram.h"

#include <web/PageDesktop.h>

int main()
{
    // The window lives as long as the page, after main has returned to the browser's event loop.
    static velmora::toolkit::web::PageDesktop page(velmora::app::velmoraProgram());
    page.start();
    return 0;
}
