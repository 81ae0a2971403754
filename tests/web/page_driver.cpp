// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A test build of velmora.html: the page opened as velmora-test.html#fail-at=K refuses its K-th
// control operation, as a refusing toolkit would.
#include <app/VelmoraProgram.h>
#include <core/RuntimeError.h>
#include <web/PageDesktop.h>

extern "C" int velmora_test_fail_at();

int main()
{
    static velmora::toolkit::web::PageDesktop page(velmora::app::velmoraProgram());
    static long seen = 0;
    const long failAt = velmora_test_fail_at();
    if (failAt > 0) {
        page.host().runtime().form().setOperationHook([failAt](const velmora::toolkit::Operation&) {
            if (++seen == failAt)
                throw velmora::toolkit::RuntimeError(
                    velmora::toolkit::ErrorCode::InvalidPropertyValue, "refused by the test");
        });
    }
    page.start();
    return 0;
}
