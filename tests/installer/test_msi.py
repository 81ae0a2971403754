# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Windows Installer package: its tables read back with msitools, and a silent install and
uninstall under Wine in a prefix of the tests' own. Install, Installed and Uninstall share one
prefix and run in that order (CTest fixtures); Upgrade has a prefix of its own."""

import filecmp
import json
import os
import pathlib
import shutil
import struct
import subprocess
import tempfile
import unittest
import uuid

MSI = pathlib.Path(os.environ["VELMORA_MSI"])
BUILT_EXE = pathlib.Path(os.environ["VELMORA_BUILT_EXE"])
SOURCE_DIR = pathlib.Path(os.environ["VELMORA_SOURCE_DIR"])
PREFIX = pathlib.Path(os.environ["VELMORA_MSI_PREFIX"])
ICON = SOURCE_DIR / "app/content/velmora.ico"
# x64, or x86 for the 32-bit package, which a 32-bit Windows installs (Wine's 32-bit side).
ARCH = os.environ.get("VELMORA_MSI_ARCH", "x64")
WINEARCH = "win64" if ARCH == "x64" else "win32"
PROGRAM_FILES = "ProgramFiles64Folder" if ARCH == "x64" else "ProgramFilesFolder"
DOWNGRADE_REFUSAL = "Вече е инсталирана по-нова версия на Velmora."

VERSION = "1.00"
# Never to change: a later version finds and replaces this one by it.
UPGRADE_CODE = "{3EDAEFF2-1CC3-42C2-BDCB-9E3276F2BD4E}"
MANUFACTURER = "The Velmora developers"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"


def product_code(version, arch=ARCH):
    """The ProductCode of a version: a name-based UUID of it (and of the architecture, but for
    x64) under the UpgradeCode."""
    name = version if arch == "x64" else f"{version}-{arch}"
    return "{%s}" % str(uuid.uuid5(uuid.UUID(UPGRADE_CODE), name)).upper()


def packed(guid):
    """A GUID as Windows Installer spells it in its own registry keys."""
    hexes = guid.strip("{}").replace("-", "")
    swap = lambda s: "".join(s[i:i + 2][::-1] for i in range(0, len(s), 2))
    return hexes[7::-1] + hexes[11:7:-1] + hexes[15:11:-1] + swap(hexes[16:])


def table(msi, name):
    """The rows of one table, as tuples of strings, without the three header lines."""
    out = subprocess.run(["msiinfo", "export", str(msi), name], capture_output=True, text=True, check=True).stdout
    return [tuple(line.split("\t")) for line in out.splitlines()[3:]]


def shortcut_fields(lnk):
    """The target, working folder, icon and arguments of a shell link (.lnk) file."""
    data = lnk.read_bytes()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    pos = 0x4C
    if flags & 0x01:  # a target ID list
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    target = None
    if flags & 0x02:  # link info, with the target's local path
        size, _, _, _, base = struct.unpack_from("<5I", data, pos)
        target = data[pos + base:data.index(b"\0", pos + base)].decode("cp1252")
        pos += size
    strings = {}
    for bit, name in ((0x04, "name"), (0x08, "relative"), (0x10, "folder"), (0x20, "arguments"), (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, pos)[0]
            width = 2 if flags & 0x80 else 1
            raw = data[pos + 2:pos + 2 + count * width]
            # Wine counts the terminating NUL too.
            strings[name] = raw.decode("utf-16-le" if width == 2 else "cp1252").rstrip("\0")
            pos += 2 + count * width
    return target, strings.get("folder"), strings.get("icon"), strings.get("arguments")


class Wine:
    """Wine in one prefix, silent, writing nothing outside it (no menu entries on the host). Its
    programs (msiexec, reg) are those of the prefix's own side, as on Windows: "wine" alone starts
    the 32-bit ones where Debian's wine32 is installed beside a 64-bit Wine."""

    LOADER = next((path for path in (shutil.which("wine64"), "/usr/lib/wine/wine64")
                   if WINEARCH == "win64" and path and os.access(path, os.X_OK)), "wine")

    def __init__(self, prefix):
        self.prefix = pathlib.Path(prefix)
        # Wine reads the command line's non-ASCII folder names in the locale's encoding.
        self.env = dict(os.environ, WINEPREFIX=str(self.prefix), WINEARCH=WINEARCH, WINEDEBUG="-all", LC_ALL="C.UTF-8",
                        WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=")
        self.env.pop("DISPLAY", None)

    def run(self, *args, timeout=300):
        return subprocess.run([self.LOADER, *args], env=self.env, capture_output=True, text=True, timeout=timeout)

    def create(self):
        if self.prefix.exists():
            self.stop()
            shutil.rmtree(self.prefix)
        self.prefix.parent.mkdir(parents=True, exist_ok=True)
        result = subprocess.run(["wineboot", "--init"], env=self.env, capture_output=True, text=True, timeout=300)
        if result.returncode != 0:
            raise RuntimeError(f"wineboot failed: {result.stderr}")
        self.settle()

    def settle(self):
        """Wait until every process of the prefix has ended and its registry is on disk."""
        subprocess.run(["wineserver", "--wait"], env=self.env, timeout=120)

    def stop(self):
        subprocess.run(["wineserver", "--kill"], env=self.env, timeout=60)

    def msiexec(self, action, msi, *properties):
        # A path on Wine's Z: drive, which is the host's root.
        return self.run("msiexec", action, "Z:" + str(pathlib.Path(msi).resolve()).replace("/", "\\"), "/qn",
                        *properties)

    def reg_values(self, key, view=None):
        """The values of a registry key as a dict, or None when the key is not there; view: 32 or
        64, the registry view of that architecture, else the prefix's own."""
        result = self.run("reg", "query", key, *([f"/reg:{view}"] if view else []))
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.splitlines():
            fields = line.strip().split("    ")
            if len(fields) >= 2 and fields[1].startswith("REG_"):
                values[fields[0]] = fields[2] if len(fields) > 2 else ""
        return values

    def host_path(self, windows_path):
        """The host's path of a C: path."""
        drive, _, rest = windows_path.partition(":\\")
        assert drive.upper() == "C", windows_path
        return self.prefix / "drive_c" / pathlib.PureWindowsPath(rest).as_posix()

    def files(self):
        """Every file and folder of the C: drive, relative to it."""
        root = self.prefix / "drive_c"
        return {str(path.relative_to(root)) for path in root.rglob("*")}

    def traces(self, words):
        """How often each word occurs, in any case, in each of the prefix's registry files."""
        counts = {}
        for hive in sorted(self.prefix.glob("*.reg")):
            text = hive.read_text(encoding="utf-8", errors="replace").lower()
            counts[hive.name] = {word: text.count(word.lower()) for word in words}
        return counts

    def start_menu_shortcuts(self, name):
        """The shortcuts of that name in the machine's and in every user's Start menu."""
        drive = self.prefix / "drive_c"
        folders = [drive / "ProgramData/Microsoft/Windows/Start Menu/Programs",
                   *drive.glob("users/*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs")]
        return [folder / f"{name}.lnk" for folder in folders if (folder / f"{name}.lnk").exists()]


INSTALLED_EXE = r"C:\Program Files\Velmora\velmora.exe"
# What the prefix looked like before the install, and what in its registry would name the product.
BEFORE = PREFIX.parent / f"{PREFIX.name}.before.json"
TRACES = ("Velmora", product_code(VERSION).strip("{}"), packed(product_code(VERSION)))


class Tables(unittest.TestCase):
    """What the package says before anything is installed."""

    @classmethod
    def setUpClass(cls):
        cls.properties = dict(table(MSI, "Property"))

    def test_product_is_velmora_1_00_from_its_publisher(self):
        self.assertEqual(self.properties["ProductName"], "Velmora")
        self.assertEqual(self.properties["ProductVersion"], VERSION)
        self.assertEqual(self.properties["Manufacturer"], MANUFACTURER)

    def test_upgrade_code_is_the_fixed_one(self):
        self.assertEqual(self.properties["UpgradeCode"], UPGRADE_CODE)

    def test_product_code_is_derived_from_the_version(self):
        self.assertEqual(self.properties["ProductCode"], product_code(VERSION))
        self.assertNotEqual(product_code("1.01"), product_code(VERSION))

    def test_installs_per_machine(self):
        self.assertEqual(self.properties["ALLUSERS"], "1")

    def test_earlier_versions_are_removed_and_later_ones_refused(self):
        # Upgrade, VersionMin, VersionMax, Language, Attributes, Remove, ActionProperty
        rows = {row[6]: row[:3] for row in table(MSI, "Upgrade")}
        self.assertEqual(rows["WIX_UPGRADE_DETECTED"], (UPGRADE_CODE, "", VERSION))
        # The same version too: the package of the other architecture.
        attributes = {row[6]: int(row[4]) for row in table(MSI, "Upgrade")}
        self.assertTrue(attributes["WIX_UPGRADE_DETECTED"] & 512, "msidbUpgradeAttributesVersionMaxInclusive")
        self.assertEqual(rows["WIX_DOWNGRADE_DETECTED"], (UPGRADE_CODE, VERSION, ""))
        self.assertIn("RemoveExistingProducts", [row[0] for row in table(MSI, "InstallExecuteSequence")])
        self.assertEqual(table(MSI, "LaunchCondition"), [("NOT WIX_DOWNGRADE_DETECTED", DOWNGRADE_REFUSAL)])

    def test_the_program_file_is_versioned(self):
        # File, Component_, FileName, FileSize, Version, ...
        (row,) = table(MSI, "File")
        self.assertEqual(row[4], "1.0.0.0")

    def test_the_chosen_folder_is_stored_and_found_again_by_an_upgrade(self):
        # Registry, Root, Key, Name, Value, Component_; RegLocator, Root, Key, Name, Type
        (value,) = table(MSI, "Registry")
        self.assertEqual(value[1:], ("2", r"Software\Velmora", "InstallFolder", "[INSTALLDIR]", "ChosenFolder"))
        self.assertEqual(table(MSI, "AppSearch"), [("REMEMBEREDDIR", "ChosenFolder")])
        # Raw, in the registry view of the program's architecture.
        self.assertEqual(table(MSI, "RegLocator"),
                         [("ChosenFolder", "2", r"Software\Velmora", "InstallFolder", "18" if ARCH == "x64" else "2")])
        for sequence in ("InstallExecuteSequence", "InstallUISequence"):
            actions = {row[0]: int(row[2]) for row in table(MSI, sequence)}
            self.assertLess(actions["AppSearch"], actions["CostFinalize"], sequence)

    def test_the_architecture_is_the_programs(self):
        platform = subprocess.run(["msiinfo", "suminfo", str(MSI)], capture_output=True, text=True,
                                  check=True).stdout
        self.assertRegex(platform, r"Template: " + ("x64" if ARCH == "x64" else "Intel") + r";")
        for component in table(MSI, "Component"):
            self.assertEqual(int(component[3]) & 256 != 0, ARCH == "x64", "msidbComponentAttributes64bit")

    def test_the_program_goes_to_its_own_folder_in_program_files(self):
        # File, Component_, FileName, ...; Component, ComponentId, Directory_, ...
        files = table(MSI, "File")
        self.assertEqual([row[2] for row in files], ["velmora.exe"])
        components = {row[0]: row for row in table(MSI, "Component")}
        directories = {row[0]: row for row in table(MSI, "Directory")}
        folder = directories[components[files[0][1]][2]]
        # In the folder above it, which is Program Files itself unless a folder is given.
        above = directories[folder[1]]
        self.assertEqual((folder[2], above[2], above[1]), ("Velmora", ".", PROGRAM_FILES))

    def test_the_shortcut_starts_the_program_with_its_icon(self):
        # Shortcut, Directory_, Name, Component_, Target, Arguments, Description, Hotkey, Icon_, ...
        (shortcut,) = table(MSI, "Shortcut")
        self.assertEqual(shortcut[1:3], ("ProgramMenuFolder", "Velmora"))
        self.assertEqual(shortcut[4], "[#velmora.exe]")
        self.assertEqual(shortcut[5], "")
        self.assertEqual(shortcut[8], "velmora.ico")
        self.assertEqual(dict(table(MSI, "Property"))["ARPPRODUCTICON"], "velmora.ico")

    def test_nothing_else_is_installed(self):
        for name in ("ServiceInstall", "ServiceControl", "RemoveFile", "CreateFolder"):
            with self.subTest(table=name):
                self.assertEqual(table(MSI, name), [])
        # Custom actions only set properties (type 51; wixl releases differ in the scheduling bits
        # above it): the remembered folder where none is given, and the folder above it.
        self.assertEqual(sorted((name, int(kind) & 0x3F, source)
                                for name, kind, source, *_ in table(MSI, "CustomAction")),
                         [("FolderAbove", 51, "INSTALLPARENT"), ("RememberedFolder", 51, "INSTALLDIR")])

    def test_the_package_holds_the_built_program(self):
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run(["msiextract", "-C", folder, str(MSI)], capture_output=True, check=True)
            extracted = [path for path in pathlib.Path(folder).rglob("*") if path.is_file()]
            self.assertEqual([path.name for path in extracted], ["velmora.exe"])
            self.assertTrue(filecmp.cmp(extracted[0], BUILT_EXE, shallow=False))


class Install(unittest.TestCase):
    """A fresh prefix, then the silent install; the tests after it look at what it left."""

    def test_silent_install_succeeds(self):
        wine = Wine(PREFIX)
        wine.create()
        BEFORE.write_text(json.dumps({"files": sorted(wine.files()), "traces": wine.traces(TRACES)}))
        result = wine.msiexec("/i", MSI)
        wine.settle()
        self.assertEqual(result.returncode, 0, result.stderr)


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.wine = Wine(PREFIX)

    def test_the_program_is_in_its_folder_alone(self):
        exe = self.wine.host_path(INSTALLED_EXE)
        self.assertTrue(filecmp.cmp(exe, BUILT_EXE, shallow=False))
        self.assertEqual(os.listdir(exe.parent), ["velmora.exe"])

    def test_the_start_menu_shortcut_starts_the_program_with_its_icon(self):
        # Wine's Windows Installer puts a per-machine shortcut in the user's Start menu, where
        # Windows puts it in the machine's; either is the package's ProgramMenuFolder.
        (lnk,) = self.wine.start_menu_shortcuts("Velmora")
        target, folder, icon, arguments = shortcut_fields(lnk)
        self.assertEqual(target, INSTALLED_EXE)
        self.assertEqual(folder.rstrip("\\"), r"C:\Program Files\Velmora")
        self.assertIn(arguments, (None, ""))
        self.assertEqual(self.wine.host_path(icon).read_bytes(), ICON.read_bytes())

    def test_the_uninstall_entry_names_the_product(self):
        entry = self.wine.reg_values(rf"{UNINSTALL_KEY}\{product_code(VERSION)}")
        self.assertIsNotNone(entry, "no uninstall entry")
        self.assertEqual(entry["DisplayName"], "Velmora")
        self.assertEqual(entry["DisplayVersion"], VERSION)
        self.assertEqual(entry["Publisher"], MANUFACTURER)
        self.assertEqual(entry["UninstallString"], f"MsiExec.exe /X{product_code(VERSION)}")

    def test_add_or_remove_programs_has_the_icon(self):
        product = self.wine.reg_values(rf"HKLM\Software\Classes\Installer\Products\{packed(product_code(VERSION))}")
        self.assertIsNotNone(product, "not registered per machine")
        self.assertEqual(self.wine.host_path(product["ProductIcon"]).read_bytes(), ICON.read_bytes())


class Uninstall(unittest.TestCase):
    """The silent uninstall leaves the prefix as it was before the install."""

    def test_silent_uninstall_leaves_nothing_behind(self):
        wine = Wine(PREFIX)
        result = wine.msiexec("/x", MSI)
        wine.settle()
        self.assertEqual(result.returncode, 0, result.stderr)
        before = json.loads(BEFORE.read_text())
        # Windows Installer's own cache folder is there on every Windows; Wine makes it on first use.
        left = wine.files() - set(before["files"]) - {"windows/Installer"}
        self.assertEqual(sorted(left), [])
        self.assertEqual(wine.start_menu_shortcuts("Velmora"), [])
        self.assertIsNone(wine.reg_values(rf"{UNINSTALL_KEY}\{product_code(VERSION)}"))
        wine.settle()
        self.assertEqual(wine.traces(TRACES), before["traces"], "the registry still names the product")
        shutil.rmtree(PREFIX)
        BEFORE.unlink()


class Upgrade(unittest.TestCase):
    """A later version, built from the same source, replaces this one in place; this one does
    not replace the later one."""

    def test_a_later_version_replaces_this_one_in_the_folder_chosen_at_install(self):
        folder = pathlib.Path(tempfile.mkdtemp(prefix="velmora-upgrade-"))
        self.addCleanup(shutil.rmtree, folder)
        later = build_package(folder, "1.01")
        wine = Wine(folder / "prefix")
        wine.create()
        self.addCleanup(wine.stop)
        chosen = r"C:\School\Physics\Velmora"
        self.assertEqual(wine.msiexec("/i", MSI, f"INSTALLDIR={chosen}").returncode, 0)
        self.assertTrue(wine.host_path(chosen + r"\velmora.exe").exists())

        self.assertEqual(wine.msiexec("/i", later).returncode, 0)
        self.assertIsNone(wine.reg_values(rf"{UNINSTALL_KEY}\{product_code(VERSION)}"))
        entry = wine.reg_values(rf"{UNINSTALL_KEY}\{product_code('1.01')}")
        self.assertEqual(entry and entry["DisplayVersion"], "1.01")
        self.assertEqual(len(wine.start_menu_shortcuts("Velmora")), 1)
        self.assertTrue(wine.host_path(chosen + r"\velmora.exe").exists(), "the upgrade left the chosen folder")
        self.assertFalse(wine.host_path(INSTALLED_EXE).exists(), "the upgrade went to the default folder")
        (lnk,) = wine.start_menu_shortcuts("Velmora")
        self.assertEqual(shortcut_fields(lnk)[0], chosen + r"\velmora.exe")

        refused = wine.msiexec("/i", MSI)
        self.assertNotEqual(refused.returncode, 0, "an earlier version replaced a later one")
        self.assertIsNotNone(wine.reg_values(rf"{UNINSTALL_KEY}\{product_code('1.01')}"))
        self.assertIsNone(wine.reg_values(rf"{UNINSTALL_KEY}\{product_code(VERSION)}"))


class Folders(unittest.TestCase):
    """A folder given on the command line wins over the one remembered; removal leaves no folder
    that the install made."""

    def test_the_given_folder_wins_and_removal_leaves_no_folder_it_made(self):
        folder = pathlib.Path(tempfile.mkdtemp(prefix="velmora-folders-"))
        self.addCleanup(shutil.rmtree, folder)
        later = build_package(folder, "1.01")
        wine = Wine(folder / "prefix")
        wine.create()
        self.addCleanup(wine.stop)
        before = wine.files()
        # No blank in the folder: Wine 10's msiexec, as Windows', takes a value with blanks only in
        # quotes within the argument, which Wine's own quoting of an argument does not give.
        remembered, given = r"C:\School\Velmora", r"C:\Учебни-програми\Velmora-1"
        self.assertEqual(wine.msiexec("/i", MSI, f"INSTALLDIR={remembered}").returncode, 0)
        result = wine.msiexec("/i", later, f"INSTALLDIR={given}")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(wine.host_path(given + r"\velmora.exe").exists(), "the remembered folder won")
        self.assertFalse(wine.host_path(remembered).exists(), "the earlier folder stayed")
        self.assertEqual(wine.msiexec("/x", later).returncode, 0)
        wine.settle()
        left = wine.files() - before - {"windows/Installer"}
        self.assertEqual(sorted(left), [])


@unittest.skipUnless(ARCH == "x64", "both packages install on a 64-bit Windows only")
class BothArchitectures(unittest.TestCase):
    """The 64- and 32-bit packages of one version on one machine: the one installed last replaces
    the other, and removing them leaves nothing of either."""

    def test_each_replaces_the_other_and_removal_leaves_nothing(self):
        folder = pathlib.Path(tempfile.mkdtemp(prefix="velmora-both-"))
        self.addCleanup(shutil.rmtree, folder)
        packages = {"x64": MSI, "x86": build_package(folder, VERSION, arch="x86")}
        wine = Wine(folder / "prefix")
        wine.create()
        self.addCleanup(wine.stop)
        before = wine.files()
        views = {"x64": 64, "x86": 32}
        programs = {"x64": r"C:\Program Files\Velmora\velmora.exe",
                    "x86": r"C:\Program Files (x86)\Velmora\velmora.exe"}
        for first, second in (("x64", "x86"), ("x86", "x64")):
            with self.subTest(first=first, second=second):
                for arch in (first, second):
                    result = wine.msiexec("/i", packages[arch])
                    self.assertEqual(result.returncode, 0, result.stderr)
                for arch, installed in ((first, False), (second, True)):
                    entry = wine.reg_values(rf"{UNINSTALL_KEY}\{product_code(VERSION, arch)}", views[arch])
                    self.assertEqual(entry is not None, installed, arch)
                self.assertFalse(wine.host_path(programs[first]).exists())
                self.assertTrue(wine.host_path(programs[second]).exists())
                for arch in (first, second):
                    wine.msiexec("/x", packages[arch])
                wine.settle()
                self.assertEqual(sorted(wine.files() - before - {"windows/Installer"}), [])
                for view in views.values():
                    self.assertIsNone(wine.reg_values(r"HKLM\Software\Velmora", view), view)


def build_package(folder, version, arch=ARCH):
    """This package as another version or for the other architecture would be: the same source,
    its own ProductCode, finished by the build's own step."""
    shutil.copy(BUILT_EXE, folder / "velmora.exe")
    shutil.copy(ICON, folder / "velmora.ico")
    output = folder / f"velmora-{version}-{arch}.msi"
    wxs = SOURCE_DIR / "packaging/windows/velmora.wxs"
    subprocess.run(["wixl", "--arch", arch, "--output", str(output), "-D", f"Version={version}",
                    "-D", f"ProductCode={product_code(version, arch).strip('{}')}", "-D", "ExeSource=velmora.exe",
                    "-D", "IconSource=velmora.ico",
                    "-D", f"ProgramFiles={'ProgramFiles64Folder' if arch == 'x64' else 'ProgramFilesFolder'}",
                    "-D", f"Win64={'yes' if arch == 'x64' else 'no'}", str(wxs)],
                   cwd=folder, capture_output=True, check=True)
    subprocess.run(["cmake", f"-DMSI={output}", f"-DWXS={wxs}", f"-DVERSION={version}", "-P",
                    str(SOURCE_DIR / "packaging/windows/finish-package.cmake")], capture_output=True, check=True)
    return output


if __name__ == "__main__":
    unittest.main()
