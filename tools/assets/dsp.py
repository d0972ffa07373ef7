"""Tiny sound synthesis kit: oscillators, noise, envelopes, biquad filters and
a WAV writer. Plain Python lists of floats in [-1, 1]; everything seeded, so
every build writes the same samples."""

import math
import struct
import wave

from svg import Rng

TAU = 2 * math.pi


def silence(seconds, rate):
    return [0.0] * int(seconds * rate)


def sine(freq, seconds, rate, phase=0.0):
    n = int(seconds * rate)
    if callable(freq):
        out, ph = [], phase
        for i in range(n):
            ph += TAU * freq(i / rate) / rate
            out.append(math.sin(ph))
        return out
    w = TAU * freq / rate
    return [math.sin(phase + w * i) for i in range(n)]


def saw(freq, seconds, rate, harmonics=12):
    """Band-limited sawtooth from a few harmonics; freq may change with time."""
    n = int(seconds * rate)
    out, ph = [], 0.0
    for i in range(n):
        fr = freq(i / rate) if callable(freq) else freq
        ph += TAU * fr / rate
        top = max(1, min(harmonics, int(rate / 2.2 / max(fr, 1))))
        s = 0.0
        for k in range(1, top + 1):
            s += math.sin(k * ph) / k
        out.append(s * 0.55)
    return out


def noise(seconds, rate, seed):
    rng = Rng(seed)
    return [rng.random() * 2 - 1 for _ in range(int(seconds * rate))]


def envelope(samples, rate, attack, decay=None, hold=0.0, release=None):
    """Linear attack, optional hold, then exponential decay with time constant `decay`
    (or a linear release over the remaining length)."""
    n = len(samples)
    out = []
    a, h = max(1, int(attack * rate)), int(hold * rate)
    for i in range(n):
        if i < a:
            g = i / a
        elif i < a + h:
            g = 1.0
        elif decay is not None:
            g = math.exp(-(i - a - h) / (decay * rate))
        elif release is not None:
            g = max(0.0, 1 - (i - a - h) / max(1, release * rate))
        else:
            g = 1.0
        out.append(samples[i] * g)
    return out


def shape(samples, curve):
    """Multiply by curve(t) where t runs 0..1 over the samples."""
    n = max(1, len(samples) - 1)
    return [s * curve(i / n) for i, s in enumerate(samples)]


class Biquad:
    def __init__(self, kind, freq, q, rate):
        w = TAU * freq / rate
        alpha = math.sin(w) / (2 * q)
        cw = math.cos(w)
        if kind == "low":
            b = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
        elif kind == "high":
            b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
        else:  # band-pass, peak gain 1
            b = [alpha, 0.0, -alpha]
        a = [1 + alpha, -2 * cw, 1 - alpha]
        self.b = [x / a[0] for x in b]
        self.a = [a[1] / a[0], a[2] / a[0]]
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def step(self, x):
        y = self.b[0] * x + self.b[1] * self.x1 + self.b[2] * self.x2 - self.a[0] * self.y1 - self.a[1] * self.y2
        self.x2, self.x1, self.y2, self.y1 = self.x1, x, self.y1, y
        return y


def filt(samples, kind, freq, rate, q=0.707):
    f_ = Biquad(kind, freq, q, rate)
    return [f_.step(x) for x in samples]


def sweep_filter(samples, kind, freq_at, rate, q=2.0, every=64):
    """A filter whose centre moves with time; coefficients are refreshed every few samples."""
    out = []
    f_ = None
    for i, x in enumerate(samples):
        if i % every == 0:
            new = Biquad(kind, freq_at(i / rate), q, rate)
            if f_:
                new.x1, new.x2, new.y1, new.y2 = f_.x1, f_.x2, f_.y1, f_.y2
            f_ = new
        out.append(f_.step(x))
    return out


def formants(source, centres, rate, q=6.0):
    """A voice: the source through parallel band-passes at the vowel's formants."""
    out = [0.0] * len(source)
    for freq, gain in centres:
        band = filt(source, "band", freq, rate, q)
        for i, v in enumerate(band):
            out[i] += v * gain
    return out


def glottal(f0, seconds, rate, seed, jitter=0.0):
    """A buzzing vocal source: a sawtooth whose pitch wobbles slightly."""
    rng = Rng(seed)
    wobble = [rng.uniform(-1, 1) for _ in range(64)]

    def pitch(t):
        k = t * 30
        i = int(k) % 63
        w = wobble[i] + (wobble[i + 1] - wobble[i]) * (k - int(k))
        return f0(t) * (1 + jitter * w)

    return saw(pitch, seconds, rate, 24)


def mix(*tracks, offsets=None, gains=None):
    offsets = offsets or [0] * len(tracks)
    gains = gains or [1.0] * len(tracks)
    n = max(o + len(t) for o, t in zip(offsets, tracks))
    out = [0.0] * n
    for t, o, g in zip(tracks, offsets, gains):
        for i, v in enumerate(t):
            out[o + i] += v * g
    return out


def add_into(out, track, offset, gain=1.0):
    end = min(len(out), offset + len(track))
    for i in range(max(0, offset), end):
        out[i] += track[i - offset] * gain


def normalise(samples, peak_db=-1.0):
    peak = max((abs(s) for s in samples), default=0.0)
    if peak == 0:
        return samples
    g = 10 ** (peak_db / 20.0) / peak
    return [s * g for s in samples]


def fade_edges(samples, rate, fade_in=0.003, fade_out=0.02):
    n = len(samples)
    a, b = int(fade_in * rate), int(fade_out * rate)
    out = list(samples)
    for i in range(min(a, n)):
        out[i] *= i / a
    for i in range(min(b, n)):
        out[n - 1 - i] *= i / b
    return out


def write_wav(path, samples, rate, channels=1):
    """16-bit PCM; stereo samples are interleaved (left, right, left, ...)."""
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples))
