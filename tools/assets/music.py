"""The two music tracks, composed here note by note and synthesised: a menu
ballad in D minor ("sound/Unpromised.mp3": flute over lute arpeggios, bass and
strings) and a battle march in A minor ("sound/Moorland.mp3": horn over a
plucked ostinato, strings and drums). Each ends on its tonic and rings out to
silence, and starts from silence, so the looping player never clicks.
sox adds the room, lame encodes."""

import concurrent.futures
import math
import os
import subprocess
import tempfile

from dsp import Biquad, write_wav
from svg import Rng

RATE = 32000
TAU = 2 * math.pi


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def table(harmonics):
    size = 2048
    return [sum(a * math.sin(TAU * k * i / size) for k, a in harmonics) for i in range(size)]


SAW = table([(k, 1.0 / k) for k in range(1, 9)])
FLUTE = table([(1, 1.0), (2, 0.22), (3, 0.08), (4, 0.03)])
HORN = table([(1, 1.0), (2, 0.6), (3, 0.42), (4, 0.26), (5, 0.16), (6, 0.08)])


def osc(wave, freq, length, vibrato=0.0, vib_rate=5.0, vib_delay=0.15):
    n = int(length * RATE)
    size = len(wave)
    out = [0.0] * n
    phase = 0.0
    step = freq * size / RATE
    for i in range(n):
        t = i / RATE
        depth = vibrato * min(1.0, max(0.0, (t - vib_delay) / 0.3)) if vibrato else 0.0
        phase += step * (1 + depth * math.sin(TAU * vib_rate * t))
        out[i] = wave[int(phase) % size]
    return out


def pluck(freq, length, seed, brightness=0.5, damping=0.996):
    """A plucked string: a burst of noise circulating in a delay line."""
    rng = Rng(seed)
    period = max(2, int(RATE / freq))
    line = [rng.random() * 2 - 1 for _ in range(period)]
    lp = Biquad("low", 1200 + 5000 * brightness, 0.7, RATE)
    line = [lp.step(x) for x in line]
    n = int(length * RATE)
    out = [0.0] * n
    for i in range(n):
        j = i % period
        nxt = line[(i + 1) % period]
        v = line[j]
        line[j] = damping * 0.5 * (v + nxt)
        out[i] = v
    return out


def adsr(samples, attack, release, sustain=1.0, decay=0.0):
    n = len(samples)
    a, r, d = max(1, int(attack * RATE)), max(1, int(release * RATE)), int(decay * RATE)
    for i in range(n):
        if i < a:
            g = i / a
        elif i < a + d:
            g = 1 - (1 - sustain) * (i - a) / d
        else:
            g = sustain
        if i > n - r:
            g *= (n - i) / r
        samples[i] *= g
    return samples


def lowpass(samples, freq, q=0.7):
    f_ = Biquad("low", freq, q, RATE)
    return [f_.step(x) for x in samples]


class Score:
    def __init__(self, seconds):
        n = int(seconds * RATE)
        self.left = [0.0] * n
        self.right = [0.0] * n

    def put(self, samples, at, gain, pan=0.0):
        start = int(at * RATE)
        gl, gr = gain * math.sqrt((1 - pan) / 2), gain * math.sqrt((1 + pan) / 2)
        end = min(len(self.left), start + len(samples))
        for i in range(start, end):
            v = samples[i - start]
            self.left[i] += v * gl
            self.right[i] += v * gr

    def interleaved(self):
        out = []
        for l, r in zip(self.left, self.right):
            out.append(l)
            out.append(r)
        return out


def chord_tones(name):
    roots = {"C": 60, "C#": 61, "D": 62, "Eb": 63, "E": 64, "F": 65, "F#": 66, "G": 67, "G#": 68, "A": 69, "Bb": 70,
             "B": 71}
    minor = name.endswith("m")
    root = roots[name[:-1] if minor else name]
    return [root, root + (3 if minor else 4), root + 7]


def drum(kind, seed):
    rng = Rng(seed)
    if kind == "tom":
        n = int(0.35 * RATE)
        out = []
        ph = 0.0
        for i in range(n):
            t = i / RATE
            ph += TAU * (95 - 40 * min(t / 0.2, 1)) / RATE
            out.append(math.sin(ph) * math.exp(-t / 0.12) + (rng.random() * 2 - 1) * 0.15 * math.exp(-t / 0.02))
        return out
    if kind == "boom":
        n = int(0.9 * RATE)
        out = []
        ph = 0.0
        for i in range(n):
            t = i / RATE
            ph += TAU * (60 - 22 * min(t / 0.4, 1)) / RATE
            out.append(math.sin(ph) * math.exp(-t / 0.3) + (rng.random() * 2 - 1) * 0.25 * math.exp(-t / 0.04))
        return lowpass(out, 900)
    n = int(0.07 * RATE)
    hp = Biquad("high", 5500, 0.7, RATE)
    return [hp.step(rng.random() * 2 - 1) * math.exp(-(i / RATE) / 0.018) for i in range(n)]


def ballad():
    bpm = 88.0
    beat = 60.0 / bpm
    chords = ["Dm", "Bb", "F", "C", "Dm", "Bb", "Gm", "A", "Bb", "F", "Gm", "Dm", "Bb", "C", "A", "Dm"]
    melody = [
        [(69, 1), (74, 1), (72, .5), (69, .5), (65, 1)], [(67, 1.5), (69, .5), (70, 1), (74, 1)],
        [(72, 2), (69, 1), (65, 1)], [(67, 1), (64, 1), (67, 1), (72, 1)],
        [(74, 1.5), (76, .5), (77, 1), (76, .5), (74, .5)], [(74, 1), (70, 1), (65, 1), (70, 1)],
        [(69, 1), (70, .5), (69, .5), (67, 1), (74, 1)], [(73, 3), (76, 1)],
        [(77, 1.5), (76, .5), (74, 1), (70, 1)], [(72, 1), (69, 1), (72, 1), (77, 1)],
        [(76, 1), (74, 1), (70, 1), (67, 1)], [(69, 2), (65, 1), (62, 1)],
        [(65, 1), (70, 1), (74, 1), (77, 1)], [(76, 1.5), (74, .5), (72, 1), (76, 1)],
        [(73, 1), (69, 1), (76, 1), (73, 1)], [(74, 4)],
    ]
    tail = 3.0
    score = Score(len(chords) * 4 * beat + tail)
    seed = 1000
    for bar, name in enumerate(chords):
        t0 = bar * 4 * beat
        root, third, fifth = chord_tones(name)
        last = bar == len(chords) - 1
        # Strings: the chord held through the bar (and rung out at the end).
        hold = 4 * beat + (tail if last else 0.25)
        for k, m in enumerate((root - 12, third - 12, fifth - 12, root)):
            s = osc(SAW, hz(m) * (1 + 0.002 * (k - 1.5)), hold, 0.004, 4.5)
            s = adsr(lowpass(s, 1100), 0.5, 1.2 if last else 0.4)
            score.put(s, t0, 0.05, (-0.5, 0.4, -0.2, 0.5)[k])
        # Bass: root on one, fifth on four.
        for m, at, dur in ((root - 24, 0, 3), (fifth - 24, 3, 1)) if not last else ((root - 24, 0, 4),):
            seed += 1
            score.put(adsr(pluck(hz(m), dur * beat + (tail if last else 0.3), seed, 0.2, 0.998), 0.005, 0.2), t0 + at * beat,
                      0.45, 0.0)
        # Lute: eighth-note arpeggios; a single strum to close.
        pattern = [root - 12, fifth - 12, root, third, fifth, third, root, fifth - 12]
        if last:
            for k, m in enumerate((root - 12, fifth - 12, root, third, fifth)):
                seed += 1
                score.put(adsr(pluck(hz(m), tail + 2 * beat, seed, 0.6), 0.002, 1.0), t0 + k * 0.03, 0.3, 0.3)
        else:
            for k, m in enumerate(pattern):
                seed += 1
                score.put(adsr(pluck(hz(m), 1.2, seed, 0.55), 0.002, 0.3), t0 + k * beat / 2, 0.26,
                          0.35 if k % 2 else 0.15)
        # Flute melody.
        at = t0
        for m, beats in melody[bar]:
            length = beats * beat + (tail - 0.5 if last else 0.02)
            tone = osc(FLUTE, hz(m), length, 0.006, 5.2, 0.18)
            breath = Rng(m * 7 + bar)
            air = Biquad("band", 2200, 1.2, RATE)
            tone = [v + air.step(breath.random() * 2 - 1) * 0.05 for v in tone]
            score.put(adsr(tone, 0.05, 1.5 if last else 0.08), at, 0.34, -0.15)
            at += beats * beat
    return score


def march():
    bpm = 120.0
    beat = 60.0 / bpm
    chords = ["Am", "Am", "F", "G", "Am", "Am", "F", "E", "F", "G", "Am", "Em", "F", "G", "E", "Am"]
    melody = [
        [(69, 1.5), (64, .5), (69, 1), (72, 1)], [(71, 1), (69, 1), (76, 2)],
        [(77, 1.5), (76, .5), (74, 1), (72, 1)], [(74, 2), (71, 1), (67, 1)],
        [(69, 1), (72, 1), (76, 1), (81, 1)], [(79, 1), (76, 1), (72, 1), (76, 1)],
        [(77, 1), (76, 1), (74, 1), (72, 1)], [(71, 2), (68, 1), (64, 1)],
        [(72, 1), (77, 1), (81, 1), (77, 1)], [(74, 1), (79, 1), (83, 1), (79, 1)],
        [(76, 1.5), (74, .5), (72, 1), (69, 1)], [(71, 2), (67, 1), (64, 1)],
        [(69, 1), (72, 1), (77, 1), (76, 1)], [(74, 1), (71, 1), (74, 1), (79, 1)],
        [(80, 2), (76, 1), (71, 1)], [(81, 4)],
    ]
    tail = 2.5
    score = Score(len(chords) * 4 * beat + tail)
    seed = 5000
    for bar, name in enumerate(chords):
        t0 = bar * 4 * beat
        root, third, fifth = chord_tones(name)
        last = bar == len(chords) - 1
        hold = 4 * beat + (tail if last else 0.2)
        for k, m in enumerate((root - 12, third - 12, fifth - 12)):
            s = osc(SAW, hz(m) * (1 + 0.003 * (k - 1)), hold, 0.005, 5.5)
            s = adsr(lowpass(s, 1500), 0.15, 1.2 if last else 0.2)
            score.put(s, t0, 0.05, (-0.6, 0.0, 0.6)[k])
        # Ostinato of plucked low strings.
        if last:
            for k, m in enumerate((root - 24, root - 12, fifth - 12)):
                seed += 1
                score.put(adsr(pluck(hz(m), tail + 1.5, seed, 0.7, 0.997), 0.002, 1.0), t0 + k * 0.02, 0.4, 0.0)
        else:
            for k, m in enumerate([root - 24, root - 24, fifth - 24, root - 24, root - 12, root - 24, fifth - 24,
                                   root - 24]):
                seed += 1
                score.put(adsr(pluck(hz(m), 0.3, seed, 0.75, 0.99), 0.002, 0.08), t0 + k * beat / 2, 0.36,
                          -0.1 if k % 2 else 0.1)
        # Drums.
        if bar % 4 == 0 or last:
            score.put(drum("boom", bar), t0, 0.7, 0.0)
        if not last:
            for k, at in enumerate((0, 1.5, 2, 3, 3.5)):
                score.put(drum("tom", bar * 10 + k), t0 + at * beat, 0.45 if at in (0, 2) else 0.3, 0.2)
            for k in range(8):
                score.put(drum("shaker", bar * 100 + k), t0 + k * beat / 2, 0.12 if k % 2 else 0.2, -0.3)
        # Horn melody.
        at = t0
        for m, beats in melody[bar]:
            length = beats * beat + (tail - 0.4 if last else 0.0)
            tone = lowpass(osc(HORN, hz(m - 12), length, 0.005, 5.0, 0.2), 1800)
            score.put(adsr(tone, 0.04, 1.2 if last else 0.06, 0.8, 0.1), at, 0.3, 0.1)
            at += beats * beat
    return score


TRACKS = {"Unpromised.mp3": ballad, "Moorland.mp3": march}


def render(name, out_dir, sox, lame, work):
    raw = os.path.join(work, name + ".raw.wav")
    room = os.path.join(work, name + ".wav")
    write_wav(raw, [max(-1.0, min(1.0, v * 0.8)) for v in TRACKS[name]().interleaved()], RATE, channels=2)
    # -R keeps sox repeatable. The fades pin both ends of the loop to silence, and a few
    # milliseconds of silence in front keep the encoder's smear off the first sample.
    subprocess.run([sox, "-R", raw, room, "reverb", "35", "50", "80", "gain", "-n", "-1", "fade", "t", "0.005",
                    "-0", "1.2", "pad", "0.03", "0"], check=True)
    subprocess.run([lame, "--silent", "--noreplaygain", "-b", "128", "-q", "2", room, os.path.join(out_dir, name)],
                   check=True)
    os.remove(raw)
    os.remove(room)
    return name


def build(out_dir, sox, lame):
    work = tempfile.mkdtemp(prefix="ha-music-")
    with concurrent.futures.ProcessPoolExecutor(max_workers=len(TRACKS)) as pool:
        done = list(pool.map(render, TRACKS, [out_dir] * len(TRACKS), [sox] * len(TRACKS), [lame] * len(TRACKS),
                             [work] * len(TRACKS)))
    os.rmdir(work)
    print("build-assets: %d music tracks" % len(done))
