// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Run at build time: velmora.html's window at rest, written into the page's HTML.
#include "VelmoraProgram.h"

#include <web/StaticWindow.h>

#include <fstream>
#include <iostream>
#include <utility>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: velmora-window HEAD BODY\n";
        return 2;
    }
    const auto window = velmora::toolkit::web::staticWindow(velmora::app::velmoraProgram());
    for (const auto& [path, text] : { std::pair { argv[1], &window.head }, std::pair { argv[2], &window.body } }) {
        std::ofstream out(path, std::ios::binary);
        out << *text << '\n';
        out.close();
        if (!out) {
            std::cerr << "velmora-window: cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
