#!/usr/bin/env python3
"""Writes the gameplay scene's sound: the scene music, the city's day and night bed and the places heard up
close (the market's crowd, the harbour's water, the park's birds) at the blocks the city puts them on
(MainScene.ambience.json).

    python3 tools/content/ambience.py [--out DIR]      (DIR defaults to the repository's content/)

The output is committed; run this again after changing the recipe below (tools/content/generate.py runs
every generator). The same recipe always gives the same files.
"""
import vzcontent
from vzcontent import block_centre, obj

SCENE_PART = "MainScene.ambience.json"

# Place: clip, block (i, k) of the city, offset from the block's centre, volume, full within, silent from.
SPOTS = [
    ("MarketSound", "market_crowd", (3, 3), (-2, 1.5, 8), 0.8, 10, 45),
    ("HarbourSound", "harbour", (5, 0), (20, 1, 26), 0.8, 12, 50),
    ("ParkSound", "park_birds", (4, 4), (0, 4, 0), 0.7, 12, 40),
]


def spots():
    out = []
    for name, clip, (i, k), (dx, y, dz), volume, near, far in SPOTS:
        cx, cz = block_centre(i, k)
        out.append(obj(name, (cx + dx, y, cz + dz), [{"type": "AmbienceEmitter", "fields": {
            "clip": clip, "volume": volume, "minDistance": near, "maxDistance": far}}]))
    return out


def main():
    out = vzcontent.out_dir(__doc__)
    # The music goes on from the loading scene without a restart; the bed follows the day and night.
    sound = obj("CitySound", None, [{"type": "SceneMusic", "fields": {"music": "GameOverMusic"}}, {"type": "CityAmbience"}],
                spots())
    vzcontent.write(out, "scenes/" + SCENE_PART, {"objects": [sound]},
                    "The gameplay scene's music, the city's ambience bed and the places heard up close.", __file__)


if __name__ == "__main__":
    main()
