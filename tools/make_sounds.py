#!/usr/bin/env python3
"""Synthesises the game's short sound effects into content/Sound (16-bit mono WAV)."""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(__file__), "..", "content", "Sound")


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 30000)) for s in samples))


def tone(freq, seconds, vol=0.5, shape="sine", decay=6.0, slide=0.0):
    out, phase = [], 0.0
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        f = freq + slide * t
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            v = 1.0 if math.sin(phase) > 0 else -1.0
        elif shape == "saw":
            v = 2 * ((phase / (2 * math.pi)) % 1) - 1
        else:
            v = math.sin(phase)
        env = math.exp(-decay * t) * min(1.0, i / (0.005 * RATE))
        out.append(v * vol * env)
    return out


def noise(seconds, vol=0.5, decay=10.0, seed=1):
    rng = random.Random(seed)
    return [rng.uniform(-1, 1) * vol * math.exp(-decay * i / RATE) for i in range(int(seconds * RATE))]


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def seq(*parts):
    out = []
    for p in parts:
        out += p
    return out


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("Button", tone(880, 0.08, 0.4, "square", decay=40))
    write("DieEnemy", mix(noise(0.25, 0.6, 18), tone(140, 0.3, 0.7, "sine", decay=10, slide=-200)))
    write("WeaponDrill", mix(tone(90, 0.4, 0.35, "saw", decay=2), noise(0.4, 0.15, 3, seed=3)))
    write("Win", seq(*(tone(f, 0.14, 0.45, "square", decay=8) for f in (523, 659, 784, 1047))))
    write("Fail", seq(*(tone(f, 0.2, 0.45, "saw", decay=6) for f in (392, 330, 262))))
    write("Rolling", seq(*(tone(1200, 0.03, 0.25, "square", decay=60) + [0.0] * 600 for _ in range(6))))
    write("Punch", mix(noise(0.12, 0.7, 30, seed=5), tone(220, 0.15, 0.5, "sine", decay=25, slide=-400)))
