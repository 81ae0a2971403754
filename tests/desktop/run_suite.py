# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs one test class, as "python3 -m unittest -v" does, and ends with status 77, which CTest
reports as skipped, when the class was skipped whole on this desktop."""

import sys
import unittest

suite = unittest.defaultTestLoader.loadTestsFromName(sys.argv[1])
result = unittest.TextTestRunner(verbosity=2).run(suite)
if not result.wasSuccessful():
    sys.exit(1)
tests = list(suite)
sys.exit(77 if tests and all(getattr(type(test), "__unittest_skip__", False) for test in tests) else 0)
