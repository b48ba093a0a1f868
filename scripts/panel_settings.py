#!/usr/bin/env python3
"""Prints a settings file of CPL_VKP417_Lift (QSettings INI) whose "system" record connects at start to PORT.
Usage: panel_settings.py PORT STYLE  (STYLE 1 graphic, 0 ordinary). Used for screenshots and demos."""
import string
import struct
import sys

port, style = sys.argv[1], int(sys.argv[2])
record = bytearray(1108)
# crBackground, crText, crParam, nDevAddress
struct.pack_into("<IIIi", record, 0, 0x00AEC6AF, 0x00000000, 0x00FF0000, 1)
name = port.encode("utf-16-le")[: 259 * 2]
record[16 : 16 + len(name)] = name  # wComPort, UTF-16, zero-terminated
# nSpeed, nDataBits, nParity, nStopBits, nTimeWrite, nTimeRead, nPollInterval, bTopMost, bAutostart, nStyle
struct.pack_into("<iiiiIIIiii", record, 536, 0, 0, 2, 1, 50, 50, 1, 0, 0, style)
struct.pack_into("<i", record, 1100, 1)


def escaped(data):
    text, after_hex = [], False
    for byte in data:
        char = chr(byte)
        if char == "\\":
            text.append("\\\\"); after_hex = False
        elif char == '"':
            text.append('\\"'); after_hex = False
        elif 0x20 <= byte < 0x7F and not (after_hex and char in string.hexdigits):
            text.append(char); after_hex = False
        else:
            text.append("\\x%x" % byte); after_hex = True
    return "".join(text)


print("[settings]")
print('system="@ByteArray(%s)"' % escaped(record))
