# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Prints the test classes of the modules given, one "module.Class" a line, read without importing
them: each class with a test of its own or of a base class in the same module."""

import ast
import sys


def suites(path):
    with open(path, encoding="utf-8") as source:
        tree = ast.parse(source.read(), path)
    classes = {node.name: node for node in tree.body if isinstance(node, ast.ClassDef)}

    def has_tests(node):
        if any(isinstance(item, ast.FunctionDef) and item.name.startswith("test") for item in node.body):
            return True
        return any(isinstance(base, ast.Name) and base.id in classes and has_tests(classes[base.id])
                   for base in node.bases)

    return [name for name, node in classes.items() if has_tests(node)]


for path in sys.argv[1:]:
    module = path.rsplit("/", 1)[-1].removesuffix(".py")
    for name in suites(path):
        print(f"{module}.{name}")
