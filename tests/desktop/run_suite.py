# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs one test class, as "python3 -m unittest -v" does, and ends with status 77, which CTest
reports as skipped, when the class was skipped whole on this desktop."""

import sys
import unittest

suite = unittest.defaultTestLoader.loadTestsFromName(sys.argv[1])
# Read before the run, which lets go of the tests.
skipped_whole = all(getattr(type(test), "__unittest_skip__", False) for test in suite)
result = unittest.TextTestRunner(verbosity=2).run(suite)
sys.exit(1 if not result.wasSuccessful() else 77 if skipped_whole else 0)
