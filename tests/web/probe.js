// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The test page's one addition: which control operation to refuse, from the page's address.
mergeInto(LibraryManager.library, {
  velmora_test_fail_at: function() {
    var match = /fail-at=(\d+)/.exec(location.hash);
    return match ? Number(match[1]) : 0;
  }
});
