#!/usr/bin/env python3
"""Checks and prints what one demo run of the launcher did.

Usage: report_demo_run.py ARCHIVE HOME PREFIX GAME_REPORT STAND_IN SECONDS EXIT_CODE
GAME_REPORT is the file the game writes what it sees into when it runs under Wine; STAND_IN the
folder of Wine's stand-in (its log of started programs and the registry files it was given to
import), empty when the real Wine ran.
Exit status 0 only when the archive was unpacked byte for byte into the install folder and
deleted, both desktop launchers exist, the registry holds the install record, the game was
started in its folder (and under Wine read the record) and the launcher ended with status 0.
"""
import glob
import os
import re
import sys
import time
import zipfile
import zlib

INSTALL_FOLDER = ("Program Files (x86)", "Halvorn", "Vael")


def entry_name(info):
    if info.flag_bits & 0x800:
        return info.filename
    return info.filename.encode("cp437").decode("gbk")


def check_tree(archive_path, install):
    with zipfile.ZipFile(archive_path) as archive:
        files = [info for info in archive.infolist() if not info.is_dir()]
        for info in files:
            path = os.path.join(install, *entry_name(info).split("/"))
            with open(path, "rb") as unpacked:
                data = unpacked.read()
            if len(data) != info.file_size or zlib.crc32(data) != info.CRC:
                return f"{entry_name(info)} differs from the archive"
    return len(files)


def reg_file_values(text):
    """The Exec and Path values of the install key in regedit text, "hex(1):" bytes decoded."""
    values = {}
    section = ""
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("["):
            section = line
        elif section.lower().endswith("software\\halvorn\\orvn]") and "=hex(1):" in line:
            name, data = line.split("=hex(1):", 1)
            raw = bytes(int(byte, 16) for byte in data.split(",") if byte)
            values[name.strip('"')] = raw.decode("utf-16-le").split("\0", 1)[0]
    return values


def stored_values(prefix, stand_in):
    """What the launcher handed to Wine's stand-in, else what waits in its own store."""
    values = {}
    for imported in sorted(glob.glob(os.path.join(stand_in, "registry", "*.reg"))
                           if stand_in else []):
        with open(imported, "rb") as reg:
            values.update(reg_file_values(reg.read().decode("utf-16")))
    store = os.path.join(prefix, "vael-hklm.reg")
    if not values and os.path.exists(store):
        with open(store, encoding="utf-8") as reg:
            values = reg_file_values(reg.read())
    return values


def game_lines(report):
    """The lines the game wrote, once it wrote all four (it runs after the launcher ends)."""
    deadline = time.time() + 30
    lines = []
    while time.time() < deadline:
        if os.path.exists(report):
            with open(report, encoding="utf-8") as seen:
                lines = seen.read().splitlines()
            if len(lines) >= 4:
                break
        time.sleep(0.2)
    return lines


def seen_values(lines):
    """The values the game read in the 32-bit view, with their sizes in bytes."""
    values = {}
    for line in lines:
        found = re.match(r"game: 32-bit view (\w+) = (.*) \(type 1, (\d+) bytes\)$", line)
        if found:
            values[found.group(1)] = (found.group(2), int(found.group(3)))
    return values


def main():
    archive, home, prefix, report, stand_in, seconds, exit_code = sys.argv[1:8]
    install = os.path.join(prefix, "drive_c", *INSTALL_FOLDER)
    desktop = os.path.join(home, "Desktop")
    checks = []

    count = check_tree(archive, install) if os.path.isdir(install) else "no install folder"
    checks.append(("installed tree", isinstance(count, int),
                   f"{install}: {count} files, byte-identical to the archive"
                   if isinstance(count, int) else count))
    left = os.path.join(install, os.path.basename(archive))
    checks.append(("archive deleted", not os.path.exists(left), left))
    for launcher in ("Vael.desktop", "Orvane版.desktop"):
        path = os.path.join(desktop, launcher)
        checks.append((f"desktop launcher {launcher}", os.path.exists(path), path))
    expected = {"Exec": '"C:\\Program Files (x86)\\Halvorn\\Vael\\ORVN\\Play.exe"',
                "Path": "C:\\Program Files (x86)\\Halvorn\\Vael\\ORVN\\"}
    if stand_in:
        values = stored_values(prefix, stand_in)
        for name, value in expected.items():
            checks.append((f"registry {name}", values.get(name) == value, values.get(name)))
        log = os.path.join(stand_in, "started.log")
        started = open(log, encoding="utf-8").read().splitlines() if os.path.exists(log) else []
        game_started = any(line.startswith(install + "|") and line.endswith("Play.exe")
                           for line in started)
        checks.append(("game started in its folder (Wine's stand-in)", game_started,
                       "; ".join(started) or "never"))
    else:
        lines = game_lines(report)
        folder = "game: folder C:\\Program Files (x86)\\Halvorn\\Vael"
        checks.append(("the game ran under Wine in its folder", folder in lines,
                       lines[0] if lines else "it never ran"))
        values = seen_values(lines)
        for name, value in expected.items():
            read = values.get(name)
            checks.append((f"the game read {name} in the 32-bit view", read == (value, 520),
                           f"{name}={read[0]} ({read[1]} bytes)" if read else "not found"))
    checks.append(("launcher exit status 0", exit_code == "0", exit_code))

    for name, passed, detail in checks:
        print(f"  [{'ok' if passed else 'FAILED'}] {name}: {detail}")
    if not stand_in:
        print("  what the game saw under Wine:")
        for line in game_lines(report):
            print(f"    {line}")
    print(f"  time from start to end: {float(seconds):.1f} s")
    return 0 if all(passed for _, passed, _ in checks) else 1


if __name__ == "__main__":
    sys.exit(main())
