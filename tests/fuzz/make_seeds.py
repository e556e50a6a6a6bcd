#!/usr/bin/env python3
"""Writes the seed corpus of the plug-in fuzzers: tests/fuzz/corpus/<plugin>/.

Each seed is a short, meaningful host session in the input format that
PluginFuzzer.cpp reads from the front (little-endian):

  header    u8 product length (mod 64), product bytes, i32 vendor version,
            88 bytes of VstTimeInfo
  then ops  u8 op (mod 7):
    0 parameter   number index, u8 mode (odd: f32 follows, even: u16 / 65535)
    1 dispatch    u8 opcode (0xFF: i32 follows), number index, number value,
                  f32 opt, u8 ptr (0: null), then what the opcode needs:
                  text (4, 51): u16 length (mod 1024), bytes
                  chunk (24): u16 length (mod 4096), bytes
                  events (25): u8 count, per event 32 bytes, u8 type, u8 null
                  pin (33, 34): 128 bytes; key name (66): 80 bytes
                  arrangements (42): 2 x (i32 type, number channels), u8 input
                  arrangement holders (69): u8 input
                  text out (5-8, 29, 45, 47, 48, 50): u8 fill
                  others but 13, 14, 23: u16 size (mod 1024), u8 fill
    2 chunk       u8 (odd: bank), u8 form (mod 5: 0 header, 1 header with i32
                  version, 2 bare, 3 bad length, 4 null data), u16 count,
                  per value u8 kind (0: u16 in range, 1: f64, 2: +inf, 3: -inf,
                  4: NaN, 5: u8 beyond the range), [form 3: u8 bad length]
    3 round trip  u8 mode (bit 0 bank, bit 1 back from the plug-in's own
                  buffer, bit 2 load as bank)
    4 program     number
    5 audio       u8 callback (mod 3: replacing, accumulating, double),
                  u16 frames (mod 4097), u8 shape (bits 0-1 level, 0x10 in
                  place, 0x20 last input null, 0x40 last output null), i32 seed
    6 rate        u8 pick (< 0x80: one of ten host rates, else f32 follows),
                  number block size
  number    u8 below 0xF0 itself; 0xF0 u16, 0xF1 i32, 0xF2 i64; 0xF3-0xFF -4 to -16

Run it after changing the format; the seeds are committed.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
PLUGINS = {"kettleby": 35, "tonarium": 217, "harmonard": 34}
RATES = [44100, 48000, 88200, 96000, 192000, 32000, 22050, 16000, 11025, 8000]

(EFF_OPEN, EFF_SET_PROGRAM, EFF_SET_PROGRAM_NAME, EFF_GET_PROGRAM_NAME, EFF_GET_PARAM_LABEL,
 EFF_GET_PARAM_DISPLAY, EFF_GET_PARAM_NAME, EFF_MAINS_CHANGED, EFF_EDIT_GET_RECT, EFF_IDENTIFY,
 EFF_GET_CHUNK, EFF_SET_CHUNK, EFF_PROCESS_EVENTS, EFF_GET_PROGRAM_NAME_INDEXED,
 EFF_GET_INPUT_PROPERTIES, EFF_GET_OUTPUT_PROPERTIES, EFF_SET_SPEAKER_ARRANGEMENT,
 EFF_GET_EFFECT_NAME, EFF_GET_VENDOR_STRING, EFF_GET_PRODUCT_STRING, EFF_VENDOR_SPECIFIC,
 EFF_CAN_DO, EFF_GET_MIDI_KEY_NAME, EFF_GET_SPEAKER_ARRANGEMENT) = (
    0, 2, 4, 5, 6, 7, 8, 12, 13, 22, 23, 24, 25, 29, 33, 34, 42, 45, 47, 48, 50, 51, 66, 69)
TEXT_OUT = {5, 6, 7, 8, 29, 45, 47, 48, 50}
MAGIC = struct.pack("<ii", 0x70666674, 0x00010000)  # kStateMagic, kStateVersion (IPlugStateHeader.h)


class Seed:
    def __init__(self, product=b"", version=0):
        self.data = bytearray()
        self.u8(len(product))
        self.data += product
        self.i32(version)
        self.data += struct.pack("<dddddddd6i", 0, 44100, 0, 0, 120, 0, 0, 0, 4, 4, 0, 0, 0, 0x2400)

    def u8(self, v):
        self.data += struct.pack("<B", v & 0xFF)

    def u16(self, v):
        self.data += struct.pack("<H", v & 0xFFFF)

    def i32(self, v):
        self.data += struct.pack("<i", v)

    def f32(self, v):
        self.data += struct.pack("<f", v)

    def number(self, v):
        if 0 <= v < 0xF0:
            self.u8(v)
        elif -16 <= v <= -4:
            self.u8(0xEF - v)
        elif 0 <= v <= 0xFFFF:
            self.u8(0xF0)
            self.u16(v)
        elif -2**31 <= v < 2**31:
            self.u8(0xF1)
            self.i32(v)
        else:
            self.u8(0xF2)
            self.data += struct.pack("<q", v)

    def dispatch(self, opcode, index=0, value=0, opt=0.0, ptr=True, payload=b"", fill=0x41):
        self.u8(1)
        self.u8(opcode)
        self.number(index)
        self.number(value)
        self.f32(opt)
        self.u8(1 if ptr else 0)
        if opcode in (EFF_SET_PROGRAM_NAME, EFF_CAN_DO, EFF_SET_CHUNK):
            self.u16(len(payload))
            self.data += payload
        elif opcode in TEXT_OUT:
            self.u8(fill)
        elif opcode not in (EFF_EDIT_GET_RECT, 14, EFF_GET_CHUNK, EFF_PROCESS_EVENTS,
                            EFF_GET_INPUT_PROPERTIES, EFF_GET_OUTPUT_PROPERTIES,
                            EFF_SET_SPEAKER_ARRANGEMENT, EFF_GET_SPEAKER_ARRANGEMENT,
                            EFF_GET_MIDI_KEY_NAME):
            self.u16(16)
            self.u8(fill)
        else:
            self.data += payload

    def parameter(self, index, normalized):
        self.u8(0)
        self.number(index)
        self.u8(0)
        self.u16(round(normalized * 65535))

    def parameter_raw(self, index, value):
        self.u8(0)
        self.number(index)
        self.u8(1)
        self.f32(value)

    def chunk(self, bank, form, values, version=0x10000, bad=0):
        """values: list of (kind, payload) as PluginFuzzer's BlockValue reads them."""
        self.u8(2)
        self.u8(1 if bank else 0)
        self.u8(form)
        if form == 1:
            self.i32(version)
        self.u16(len(values))
        for kind, payload in values:
            self.u8(kind)
            if kind == 0:
                self.u16(payload)
            elif kind == 1:
                self.data += struct.pack("<d", payload)
            elif kind == 5:
                self.u8(payload)
        if form == 3:
            self.u8(bad)

    def round_trip(self, mode):
        self.u8(3)
        self.u8(mode)

    def program(self, p):
        self.u8(4)
        self.number(p)

    def audio(self, callback, frames, shape=0, seed=12345):
        self.u8(5)
        self.u8(callback)
        self.u16(frames)
        self.u8(shape)
        self.i32(seed)

    def rate(self, hz, block):
        self.u8(6)
        if hz in RATES:
            self.u8(RATES.index(hz))
        else:
            self.u8(0x80)
            self.f32(hz)
        self.number(block)


def session(n):
    s = Seed(b"fernhollow vsthost", 10000)
    s.dispatch(EFF_OPEN)
    s.rate(48000, 512)
    s.dispatch(EFF_MAINS_CHANGED, value=1)
    for i in range(0, min(n, 20), 3):
        s.parameter(i, (i % 7) / 6)
    for cb in range(3):
        s.audio(cb, 512, shape=cb)
    s.audio(0, 4096, shape=0x10)
    s.audio(2, 0)
    s.dispatch(EFF_MAINS_CHANGED, value=0)
    return s


def chunks(n):
    s = Seed(b"REAPER", 60200)
    s.dispatch(EFF_OPEN)
    s.parameter(1, 0.75)
    s.round_trip(0)
    s.round_trip(1 | 4)
    s.round_trip(2)
    s.round_trip(3)
    s.chunk(False, 0, [(0, 40000)] * n)
    s.chunk(True, 2, [(0, 1000)] * n)
    s.chunk(False, 0, [(4, None), (2, None), (3, None)] + [(1, 1e300)] * (n - 3))
    s.chunk(False, 0, [(0, 5)])
    s.chunk(True, 1, [(5, 3)] * n, version=0)
    for bad in range(7):
        s.chunk(False, 3, [(0, 1)] * 2, bad=bad)
    s.chunk(False, 4, [])
    s.dispatch(EFF_SET_CHUNK, index=1, payload=MAGIC[:6])
    s.dispatch(EFF_SET_CHUNK, index=0, payload=MAGIC + struct.pack("<d", 2.0))
    s.dispatch(EFF_GET_CHUNK)
    return s


def programs(n):
    s = Seed(b"Cubase", 130000)
    s.dispatch(EFF_OPEN)
    for p in (3, 1, 3, 6, -1, 0):
        s.program(p)
        s.parameter(p % n if p >= 0 else 0, 0.2)
    s.dispatch(EFF_SET_PROGRAM_NAME, payload=b"kick")
    s.dispatch(EFF_SET_PROGRAM_NAME, payload=b"x" * 300)
    s.dispatch(EFF_SET_PROGRAM_NAME, payload=b"")
    for i in (0, 3, 5, 6, -1):
        s.dispatch(EFF_GET_PROGRAM_NAME_INDEXED, index=i)
    s.dispatch(EFF_GET_PROGRAM_NAME)
    s.dispatch(EFF_SET_PROGRAM, value=2)
    return s


def texts(n):
    s = Seed(b"Ableton Live", 110000)
    for i in (0, 1, 17, 18, n - 1, n, -1):
        for opcode in (EFF_GET_PARAM_NAME, EFF_GET_PARAM_LABEL, EFF_GET_PARAM_DISPLAY):
            s.dispatch(opcode, index=i)
    for opcode in (EFF_GET_EFFECT_NAME, EFF_GET_VENDOR_STRING, EFF_GET_PRODUCT_STRING):
        s.dispatch(opcode)
    s.dispatch(EFF_VENDOR_SPECIFIC, index=7, value=0, opt=1.0)
    s.dispatch(EFF_VENDOR_SPECIFIC, index=7, value=-2**32, opt=0.5)
    for text in (b"receiveVstTimeInfo", b"hasCockosExtensions", b"hasCockosViewAsConfig",
                 b"receiveVstEvents", b"hascockosextensions"):
        s.dispatch(EFF_CAN_DO, payload=text)
    s.parameter_raw(0, float("nan"))
    s.parameter_raw(0, float("inf"))
    s.parameter_raw(1, -0.5)
    s.dispatch(EFF_GET_PARAM_DISPLAY, index=1)
    return s


def records(n):
    s = Seed(b"", 0)
    s.dispatch(EFF_OPEN)
    s.dispatch(EFF_EDIT_GET_RECT)
    s.dispatch(EFF_IDENTIFY)
    arrangement = struct.pack("<iB", 0, 1)  # mono: type 0, one channel
    s.dispatch(EFF_SET_SPEAKER_ARRANGEMENT, payload=arrangement + arrangement + b"\x01")
    s.audio(0, 256)
    s.audio(2, 256, shape=0x10)
    s.dispatch(EFF_GET_SPEAKER_ARRANGEMENT, payload=b"\x01")
    for i in (0, 1, 2):
        s.dispatch(EFF_GET_INPUT_PROPERTIES, index=i, payload=bytes(128))
        s.dispatch(EFF_GET_OUTPUT_PROPERTIES, index=i, payload=bytes(128))
    s.dispatch(EFF_GET_MIDI_KEY_NAME, payload=struct.pack("<ii", 0, 60) + bytes(72))
    midi = struct.pack("<8i", 1, 32, 0, 0, 0, 0, 0x90 | (60 << 8) | (100 << 16), 0)
    s.dispatch(EFF_PROCESS_EVENTS, payload=bytes([2]) + midi + b"\x01\x00" + midi + b"\x00\x01")
    return s


def main():
    for plugin, n in PLUGINS.items():
        folder = os.path.join(HERE, "corpus", plugin)
        os.makedirs(folder, exist_ok=True)
        for name, make in (("session", session), ("chunks", chunks), ("programs", programs),
                           ("texts", texts), ("records", records)):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(make(n).data)


if __name__ == "__main__":
    main()
