"""Every sound effect of the sound table, synthesised: voices from a buzzing
source through vowel formants, steps and splashes from shaped noise, magic from
bells and sweeps. 16-bit mono WAV at 22050 Hz, peak-normalised."""

import math
import os

from dsp import (add_into, envelope, fade_edges, filt, formants, glottal, mix, noise, normalise, saw, shape,
                 silence, sine, sweep_filter, write_wav)
from svg import Rng

RATE = 22050


def seconds(n):
    return int(n * RATE)


def click():
    tone = envelope(sine(1900, 0.04, RATE), RATE, 0.0005, 0.006)
    knock = envelope(filt(noise(0.04, RATE, 1), "band", 3200, RATE, 1.5), RATE, 0.0003, 0.004)
    body = envelope(sine(420, 0.04, RATE), RATE, 0.0005, 0.01)
    return mix(tone, knock, body, gains=[0.5, 0.9, 0.4])


def voice(f0, length, vowel, seed, jitter=0.02, breath=0.15, attack=0.02, decay=None, release=None):
    source = glottal(f0, length, RATE, seed, jitter)
    out = formants(source, vowel, RATE, 5.0)
    air = filt(noise(length, RATE, seed + 7), "band", 2400, RATE, 0.8)
    out = [v + a * breath for v, a in zip(out, air)]
    return envelope(out, RATE, attack, decay=decay, release=release)


VOWEL_A_F = [(850, 1.0), (1600, 0.6), (2900, 0.25)]
VOWEL_U_F = [(500, 1.0), (1000, 0.45), (2800, 0.15)]
VOWEL_A_M = [(700, 1.0), (1200, 0.55), (2500, 0.2)]
VOWEL_O_M = [(560, 1.0), (950, 0.5), (2400, 0.15)]


def fem_hurt_a():
    return voice(lambda t: 440 - 160 * t, 0.5, VOWEL_A_F, 11, 0.03, 0.12, 0.015, release=0.42)


def fem_hurt_b():
    return voice(lambda t: 400 - 60 * t + 30 * math.sin(t * 40), 0.32, VOWEL_U_F, 12, 0.04, 0.2, 0.01, decay=0.11)


def male_hurt_a():
    return voice(lambda t: 165 - 60 * t, 0.55, VOWEL_A_M, 13, 0.03, 0.1, 0.02, release=0.48)


def male_hurt_b():
    return voice(lambda t: 140 - 40 * t, 0.36, VOWEL_O_M, 14, 0.08, 0.22, 0.008, decay=0.12)


def shout_in_pain():
    body = voice(lambda t: 210 + 30 * math.sin(t * 9) - 50 * t, 0.95, [(760, 1.0), (1250, 0.6), (2600, 0.3)], 15, 0.1,
                 0.2, 0.03, release=0.85)
    return shape(body, lambda t: 0.7 + 0.3 * math.sin(t * 3.1))


def wheeze():
    length = 1.6
    air = noise(length, RATE, 16)
    breath = formants(air, [(520, 1.0), (1500, 0.7), (2600, 0.3)], RATE, 4.0)
    tone = voice(lambda t: 105 - 10 * t, length, VOWEL_O_M, 17, 0.12, 0.0, 0.2, release=1.3)
    out = mix(breath, tone, gains=[0.8, 0.25])
    return shape(out, lambda t: math.sin(math.pi * min(1.0, t * 1.05)) ** 1.5 * (0.75 + 0.25 * math.sin(t * 25)))


def growl(length, f0, seed, formant_path, rough=0.5, low=False):
    rng = Rng(seed)
    source = saw(lambda t: f0(t) * (1 + 0.06 * math.sin(t * 61)), length, RATE, 30)
    grit = noise(length, RATE, seed)
    source = [s + g * rough * 0.5 for s, g in zip(source, grit)]
    out = sweep_filter(source, "band", formant_path, RATE, 1.6)
    if low:
        out = filt(out, "low", 700, RATE)
    am = [0.6 + 0.4 * abs(math.sin(i / RATE * (27 + 8 * rng.random()))) for i in range(len(out))]
    out = [v * a for v, a in zip(out, am)]
    return envelope(out, RATE, 0.06, release=length * 0.85)


def snarl():
    return growl(0.9, lambda t: 85 - 15 * t, 21, lambda t: 420 + 500 * math.sin(math.pi * t / 0.9), 0.6)


def roar():
    return growl(1.2, lambda t: 95 - 35 * t, 22, lambda t: 300 + 700 * math.sin(math.pi * min(t / 0.7, 1) ** 0.7), 0.45)


def deep_growl():
    return growl(1.0, lambda t: 52 + 6 * math.sin(t * 7), 23, lambda t: 260 + 120 * math.sin(t * 5), 0.7, low=True)


def crunch(seed, softness=1.0, high=3000):
    """One footstep on grit: a dull thud and a spray of tiny clicks."""
    rng = Rng(seed)
    length = 0.12
    out = silence(length, RATE)
    thud = envelope(filt(noise(length, RATE, seed), "low", 180, RATE), RATE, 0.002, 0.02)
    add_into(out, thud, 0, 2.5 / softness)
    for k in range(int(28 / softness)):
        at = seconds(rng.uniform(0, 0.07))
        grain = envelope(filt(noise(0.006, RATE, seed * 31 + k), "band", rng.uniform(high * 0.6, high * 1.5),
                              RATE, 3.0), RATE, 0.0002, 0.0015)
        add_into(out, grain, at, rng.uniform(0.4, 1.0))
    return out


def gravel_skid():
    out = silence(1.0, RATE)
    for k, at in enumerate((0.0, 0.17, 0.33)):
        add_into(out, crunch(30 + k), seconds(at))
    skid = noise(0.5, RATE, 34)
    skid = sweep_filter(skid, "band", lambda t: 3000 - 3600 * t, RATE, 1.2)
    skid = shape(skid, lambda t: math.sin(math.pi * t) * (1 - t) ** 0.5)
    add_into(out, skid, seconds(0.46), 0.9)
    return out


def gravel_run():
    out = silence(0.85, RATE)
    for k in range(5):
        add_into(out, crunch(40 + k, 1.2, 2600), seconds(k * 0.15), 1.0 - 0.08 * k)
    return out


def hay_run():
    out = silence(0.85, RATE)
    for k in range(4):
        rustle = filt(noise(0.14, RATE, 50 + k), "high", 3500, RATE)
        rustle = shape(rustle, lambda t: math.sin(math.pi * t) ** 2)
        add_into(out, rustle, seconds(k * 0.19), 0.6)
        add_into(out, crunch(60 + k, 2.5, 5000), seconds(k * 0.19 + 0.01), 0.6)
    return out


def bell(freq, length, decay):
    tones = mix(sine(freq, length, RATE), sine(freq * 2.76, length, RATE), sine(freq * 5.4, length, RATE),
                gains=[1.0, 0.4, 0.15])
    return envelope(tones, RATE, 0.002, decay)


def shimmer():
    out = silence(1.3, RATE)
    notes = [880, 1046.5, 1318.5, 1568, 1760, 2093, 2637]
    for k, fr in enumerate(notes):
        add_into(out, bell(fr, 0.7, 0.25), seconds(k * 0.09), 0.5)
    swell = sine(lambda t: 600 + 900 * t, 1.3, RATE)
    swell = shape(swell, lambda t: math.sin(math.pi * t) * 0.25 * (0.6 + 0.4 * math.sin(t * 60)))
    sparkle = shape(filt(noise(1.3, RATE, 70), "high", 6000, RATE), lambda t: 0.25 * math.sin(math.pi * t))
    return mix(out, swell, sparkle)


def whoosh():
    n = noise(0.8, RATE, 80)
    out = sweep_filter(n, "band", lambda t: 300 + 2600 * math.sin(math.pi * min(t / 0.8, 1.0)) ** 2, RATE, 1.4)
    return shape(out, lambda t: math.sin(math.pi * t) ** 1.5)


def twinkle():
    rng = Rng(90)
    out = silence(1.0, RATE)
    for k in range(9):
        fr = 3200 - k * 240 + rng.uniform(-120, 120)
        add_into(out, bell(fr, 0.35, 0.08), seconds(k * 0.07 + rng.uniform(0, 0.02)), 0.5)
    return out


def swell_beeps():
    length = 1.4
    pad = mix(saw(220, length, RATE, 8), saw(221.5, length, RATE, 8), saw(330, length, RATE, 8))
    pad = filt(pad, "low", 1400, RATE)
    pad = shape(pad, lambda t: min(1.0, t * 1.6) * (1 - max(0.0, t - 0.75) * 4) * 0.5)
    out = list(pad)
    for k, fr in enumerate((880, 1108.7, 1318.5, 1760, 1318.5, 1760)):
        beep = [0.3 if math.sin(math.tau * fr * i / RATE) > 0 else -0.3 for i in range(seconds(0.06))]
        add_into(out, envelope(beep, RATE, 0.002, 0.04), seconds(0.55 + k * 0.1))
    return out


def big_wings():
    n = filt(noise(0.9, RATE, 100), "low", 650, RATE)
    return shape(n, lambda t: (math.sin(math.pi * min(t * 2.0, 1.0)) * 0.6 + math.sin(math.pi * max(0.0, t * 2.0 - 1.0)))
                 * 1.2)


def wing_flaps():
    out = silence(0.8, RATE)
    for k in range(3):
        flap = filt(noise(0.16, RATE, 110 + k), "low", 900, RATE)
        flap = shape(flap, lambda t: (1 - t) ** 2 * min(1.0, t * 20))
        thump = envelope(sine(70, 0.16, RATE), RATE, 0.002, 0.03)
        add_into(out, mix(flap, thump, gains=[1.0, 0.6]), seconds(k * 0.24))
    return out


def bubbles(seed, count, span, rising=True, low=250, high=900):
    rng = Rng(seed)
    out = silence(span + 0.1, RATE)
    for k in range(count):
        f0 = rng.uniform(low, high)
        length = rng.uniform(0.03, 0.07)
        chirp = sine(lambda t, f0=f0, l=length: f0 * (1 + (1.8 if rising else -0.5) * t / l), length, RATE)
        add_into(out, envelope(chirp, RATE, 0.002, length / 3), seconds(rng.uniform(0, span)), rng.uniform(0.3, 0.8))
    return out


def splash(seed, length, level):
    n = filt(noise(length, RATE, seed), "high", 900, RATE)
    return [v * level for v in envelope(n, RATE, 0.004, length / 4)]


def surfacing():
    return mix(bubbles(120, 14, 0.5), splash(121, 0.6, 0.9), offsets=[0, seconds(0.35)])


def diving():
    gulp = envelope(sine(lambda t: 180 - 120 * t, 0.3, RATE), RATE, 0.005, 0.1)
    return mix(splash(130, 0.5, 1.0), bubbles(131, 16, 0.6, False, 200, 700), gulp,
               offsets=[0, seconds(0.12), seconds(0.05)], gains=[1.0, 0.8, 0.6])


def squawk():
    length = 0.45
    src = saw(lambda t: 900 + 500 * math.sin(math.pi * t / length) - 300 * t, length, RATE, 14)
    grit = noise(length, RATE, 140)
    src = [s + 0.3 * g for s, g in zip(src, grit)]
    out = formants(src, [(1500, 1.0), (2800, 0.6)], RATE, 3.0)
    out = [v * (0.6 + 0.4 * math.sin(i / RATE * 2 * math.pi * 38)) for i, v in enumerate(out)]
    return envelope(out, RATE, 0.01, release=0.4)


def call():
    out = silence(0.45, RATE)
    for k, (a, b) in enumerate(((2500, 3800), (3000, 4300))):
        chirp = sine(lambda t, a=a, b=b: a + (b - a) * (t / 0.13) + 120 * math.sin(t * 180), 0.13, RATE)
        add_into(out, shape(chirp, lambda t: math.sin(math.pi * t)), seconds(k * 0.18))
    return out


def refuse():
    """A soft, low "uh-uh": two falling hums with round edges, nothing sharp, so that a
    refused touch is told without sounding like an alarm."""
    def hum(freq, length):
        tone = mix(sine(freq, length, RATE), sine(2 * freq, length, RATE), gains=[1.0, 0.25])
        return envelope(filt(tone, "low", 1400, RATE), RATE, 0.018, hold=length * 0.35, release=length * 0.6)
    return mix(hum(330, 0.11), hum(262, 0.16), offsets=[0, seconds(0.13)])


# File names under sound/ (see assets-src/sounds.md) and their makers.
EFFECTS = {
    "click.wav": click,
    "bird_squawk.wav": squawk,
    "Fem2_Hurt1.wav": fem_hurt_a,
    "Fem2_Hurt5.wav": fem_hurt_b,
    "FOLEY FOOTSTEPS BOOTS RUN GRAVEL TRIPLE STEP STOP SKID FAST 01.wav": gravel_skid,
    "FOLEY FOOTSTEPS BOOTS RUN PEA GRAVEL 01.wav": gravel_run,
    "footsteps_hay.wav": hay_run,
    "Male3_Hurt4.wav": male_hurt_a,
    "Male3_Hurt5.wav": male_hurt_b,
    "magic_shimmer.wav": shimmer,
    "magic_whoosh.wav": whoosh,
    "magic_twinkle.wav": twinkle,
    "magic_swell.wav": swell_beeps,
    "bird_call.wav": call,
    "ANIMALS MONSTER SNARL GROWL 03.wav": snarl,
    "dinosaur roar 8 short.wav": roar,
    "ANIMALS MONSTER GROWL DEEP SNARL CREATURE BEAST 01.wav": deep_growl,
    "man shouting in pain.wav": shout_in_pain,
    "HUMAN GENERAL ELEMENTS MIDDLE AGED MAN WHEEZE LONG SINGLE 01.wav": wheeze,
    "whooshed like big wings.wav": big_wings,
    "wing flaps 3.wav": wing_flaps,
    "water_surface.wav": surfacing,
    "water_dive.wav": diving,
    "refuse.wav": refuse,
}

# Peaks below the others', in dB: quiet cues that must not outshout the battle.
LEVELS = {"refuse.wav": -9.0}


def build(out_dir):
    for name, make in EFFECTS.items():
        samples = normalise(fade_edges(make(), RATE), LEVELS.get(name, -1.0))
        write_wav(os.path.join(out_dir, name), samples, RATE)
    print("build-assets: %d sound effects" % len(EFFECTS))
