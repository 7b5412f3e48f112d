#!/usr/bin/env python3
"""The layer check itself, over small trees of made-up sources: a tree that keeps the layers
passes, and each kind of fault is reported where it is."""
import contextlib
import importlib.util
import io
import os
import tempfile
import unittest

_spec = importlib.util.spec_from_file_location(
    'check_layers', os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check_layers.py'))
check_layers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_layers)


def run(files):
    """The check's exit code and lines over a tree of {path: text}."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(text)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = check_layers.main(root)
        return code, out.getvalue().splitlines()


CLEAN = {
    'engine/base/Log.h': '#pragma once\n',
    'engine/runtime/Engine.cpp': '#include "engine/base/Log.h"\n#include <vector>\n',
    'engine/platform/Window.cpp': '#include <SDL.h>\n#include "engine/runtime/Engine.h"\n',
    'app/main.cpp': '  #  include "engine/platform/Window.h"\n',
    # Outside the layers: tests are not sources of the game.
    'web/test/x.cpp': '#include "app/main.h"\n',
}


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_that_keeps_the_layers_passes(self):
        code, lines = run(CLEAN)
        self.assertEqual(code, 0, lines)
        self.assertTrue(lines[0].startswith('layers hold:'), lines)

    def test_each_fault_is_reported_where_it_is(self):
        cases = [
            ('an include up the layers',
             {'engine/base/Log.cpp': '#include "engine/runtime/Engine.h"\n'},
             'engine/base/Log.cpp:1: engine/base may not include engine/runtime/Engine.h (engine/runtime)'),
            ('a circle of folders',
             {'engine/input/Input.cpp': '\n#include "engine/math/Math.h"\n',
              'engine/math/Math.cpp': '#include "engine/input/Input.h"\n'},
             'folder circle: engine/input -> engine/math (engine/input/Input.cpp:2); '
             'engine/math -> engine/input (engine/math/Math.cpp:1)'),
            ('a library outside its folder',
             {'engine/render/Text.cpp': '#include <SDL_ttf.h>\n'},
             'engine/render/Text.cpp:1: SDL (SDL_ttf.h) is used outside engine/platform, engine/audio, web/platform, web/shim'),
            ('a library through a project-style path',
             {'app/Replay.cpp': '#include <cryptopp/crc.h>\n'},
             'app/Replay.cpp:1: Crypto++ (cryptopp/crc.h) is used outside game/core'),
            ('a folder the table does not know',
             {'engine/extra/Thing.cpp': '\n'},
             'engine/extra/Thing.cpp: folder engine/extra has no place in the layers'),
        ]
        for name, extra, line in cases:
            with self.subTest(name):
                code, lines = run({**CLEAN, **extra})
                self.assertEqual(code, 1, lines)
                self.assertIn(line, lines)


if __name__ == '__main__':
    unittest.main()
