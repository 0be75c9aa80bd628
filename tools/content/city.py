#!/usr/bin/env python3
"""Writes the gameplay scene's district: streets, blocks of buildings, parks, harbour and the play zones.

    python3 tools/content/city.py [--out DIR]        (DIR defaults to the repository's content/)

The output (scenes/MainScene.city.json) is committed; run this again after changing the recipe below
(tools/content/generate.py runs every generator). The same recipe always gives the same file.
content/scenes/CITY.md describes the layout.
"""
import os

from vzcontent import BLOCK, KERB, LINES, STREET, block_centre, mesh, obj, r, vec
import vzcontent

ROOT = vzcontent.ROOT
SCENE_PART = "MainScene.city.json"

# ---------------------------------------------------------------------------------------------------
# The grid (vzcontent: street centrelines every 52 m, 40 m blocks between them, the kerb the hero steps
# up onto).
# ---------------------------------------------------------------------------------------------------
EDGE = 172.0            # invisible walls
SIDEWALK = 2.0
SEED = 20240611

# Colliders are written once the physics components are in the build (see has_physics()).
PHYSICS = None

# Warm pastel walls (the renderer's palette).
WALLS = ["#F5C79E", "#F7E8BD", "#B8DEC7", "#BDD6ED", "#D6C4E8", "#F2ABA3", "#FADB8C", "#E0D1C2"]
ROOF = "#9E9999"
STREET_C = "#6B6E75"
SIDEWALK_C = "#C2BFBA"
LANE = "#F5F5EB"
LANE_Y = "#FACC40"
PARK = "#85C266"
TREE = "#4D9E52"
TRUNK = "#8C613D"
WATER = "#4D99DB"
QUAY = "#A89F94"

# Blocks that are not ordinary building blocks: (i, k) -> kind.
SPECIAL = {
    (3, 3): "market",
    (3, 2): "home",
    (4, 4): "park",
    (1, 4): "garden",
    (0, 0): "hideout",
    (5, 0): "harbour",
    (5, 1): "harbour",
    (2, 2): "parking",
}


class Rng:
    """xorshift32: the same numbers on every Python."""

    def __init__(self, seed):
        self.s = (seed & 0xFFFFFFFF) or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s

    def uniform(self, lo, hi):
        return lo + (hi - lo) * (self.next() & 0xFFFFFF) / float(0xFFFFFF)

    def int(self, lo, hi):
        return lo + self.next() % (hi - lo + 1)

    def pick(self, seq):
        return seq[self.next() % len(seq)]


def has_physics():
    """Whether the physics components are registered in the build (a collider type in content that the
    build does not know would refuse the whole scene)."""
    global PHYSICS
    if PHYSICS is None:
        PHYSICS = False
        folder = os.path.join(ROOT, "engine", "physics")
        for name in sorted(os.listdir(folder)):
            if name.endswith(".cpp"):
                with open(os.path.join(folder, name)) as f:
                    if "(BoxCollider" in f.read() and "VZ_REFLECT" in open(os.path.join(folder, name)).read():
                        PHYSICS = True
    return PHYSICS


# ---------------------------------------------------------------------------------------------------
# Building blocks of the content
# ---------------------------------------------------------------------------------------------------
def box_collider(size, center=(0, 0, 0), trigger=False):
    if not has_physics():
        return []
    f = {"size": vec(*size)}
    if any(center):
        f["center"] = vec(*center)
    if trigger:
        f["isTrigger"] = True
    return [{"type": "BoxCollider", "fields": f}]


def sphere_collider(radius, center=(0, 0, 0), trigger=False):
    if not has_physics():
        return []
    f = {"radius": r(radius)}
    if any(center):
        f["center"] = vec(*center)
    if trigger:
        f["isTrigger"] = True
    return [{"type": "SphereCollider", "fields": f}]


def capsule_collider(radius, height, center=(0, 0, 0)):
    if not has_physics():
        return []
    f = {"radius": r(radius), "height": r(height)}
    if any(center):
        f["center"] = vec(*center)
    return [{"type": "CapsuleCollider", "fields": f}]


def building(name, x, z, w, h, d, color, roof=False, yaw=0, windows=True):
    """A building on the kerb: its base at the sidewalk's top, a collider the size of its box."""
    comps = [mesh("Box", (w, h, d), color, (0, h / 2, 0), windows=windows)] + box_collider((w, h, d), (0, h / 2, 0))
    kids = []
    if roof:
        # A landing slab a little inside the parapet.
        kids.append(obj("Roof", (0, h, 0), [mesh("Box", (w - 1.2, 0.3, d - 1.2), ROOF, (0, 0.15, 0))]
                        + box_collider((w - 1.2, 0.3, d - 1.2), (0, 0.15, 0)), tag="Building", layer="Building"))
    return obj(name, (x, KERB, z), comps, kids, yaw=yaw, tag="Building", layer="Building")


def tree(name, x, z, rng, base=KERB):
    h = rng.uniform(3.0, 5.0)
    crown = ("Cone", (3.0, 4.0, 3.0), h + 1.2) if rng.next() & 1 else ("Sphere", (3.4, 3.0, 3.4), h + 0.8)
    return obj(name, (x, base, z), [mesh("Cylinder", (0.35, h, 0.35), TRUNK, (0, h / 2, 0))]
               + capsule_collider(0.3, h, (0, h / 2, 0)),
               [obj("Crown", (0, crown[2], 0), [mesh(crown[0], crown[1], TREE)]
                    # A zone only the follow camera asks for, so it can fade the canopy out of its view.
                    + sphere_collider(crown[1][0] * 0.47, trigger=True),
                    yaw=r(rng.uniform(0, 90)), layer="Ignore Raycast")])


def sidewalk(i, k, kind):
    cx, cz = block_centre(i, k)
    color = SIDEWALK_C
    return obj("Sidewalk", (cx, 0, cz), [mesh("Box", (BLOCK, KERB, BLOCK), color, (0, KERB / 2, 0), castShadows=False)]
               + box_collider((BLOCK, KERB, BLOCK), (0, KERB / 2, 0)), layer="Ground")


# ---------------------------------------------------------------------------------------------------
# Blocks
# ---------------------------------------------------------------------------------------------------
def houses(i, k, rng):
    """Two or three lots a side around an open courtyard, each a building set back from the kerb."""
    cx, cz = block_centre(i, k)
    inner = BLOCK - 2 * SIDEWALK
    nx, nz = rng.int(2, 3), rng.int(2, 3)
    lx, lz = inner / nx, inner / nz
    # Taller towers towards the district's centre, low houses at its edge.
    centre_bias = 1.0 - (abs(cx) + abs(cz)) / 320.0
    out = []
    n = 0
    for a in range(nx):
        for c in range(nz):
            if 0 < a < nx - 1 and 0 < c < nz - 1:
                continue
            w = lx - rng.uniform(1.0, 2.5)
            d = lz - rng.uniform(1.0, 2.5)
            storeys = rng.int(2, 4) + int(round(rng.uniform(0, 9) * max(centre_bias, 0.15)))
            h = storeys * 3.2 + 1.6
            x = cx - inner / 2 + (a + 0.5) * lx
            z = cz - inner / 2 + (c + 0.5) * lz
            n += 1
            roof = rng.next() % 3 == 0
            out.append(building("Building%d_%d_%d" % (i, k, n), x, z, w, h, d, rng.pick(WALLS), roof=roof))
    return out


def market(i, k, rng):
    cx, cz = block_centre(i, k)
    kids = [obj("Plaza", (cx, 0, cz), [mesh("Box", (BLOCK - 3, 0.04, BLOCK - 3), "#D9C9A8", (0, KERB + 0.02, 0),
                                            castShadows=False)], layer="Ground")]
    # Stalls with striped awnings along the north and east edges; the plaza itself stays open.
    colours = ["#E85D4A", "#3F8FD9", "#F2B33D", "#53B86A"]
    for n in range(4):
        x, z = cx - 12 + n * 8, cz + 17
        kids.append(obj("Stall%d" % (n + 1), (x, KERB, z),
                        [mesh("Box", (5, 1.0, 2), "#B58A5C", (0, 0.5, 0))] + box_collider((5, 1.0, 2), (0, 0.5, 0)),
                        [obj("Awning", (0, 2.6, 0), [mesh("Box", (5.4, 0.15, 2.6), colours[n])])],
                        tag="Building", layer="Building"))
    kids.append(building("MarketHall", cx + 15, cz - 8, 8, 7.6, 18, "#F2ABA3", roof=True))
    kids.append(tree("PlazaTree1", cx - 10, cz - 10, rng))
    kids.append(tree("PlazaTree2", cx + 2, cz - 14, rng))
    kids.append(obj("Fountain", (cx - 4, KERB, cz + 2),
                    [mesh("Cylinder", (5, 0.8, 5), "#BDB7AE", (0, 0.4, 0))] + capsule_collider(2.5, 0.8, (0, 0.4, 0)),
                    [obj("Jet", (0, 0.85, 0), [mesh("Cylinder", (4.2, 0.05, 4.2), WATER, castShadows=False)]),
                     obj("Spout", (0, 1.4, 0), [mesh("Cylinder", (0.5, 1.2, 0.5), "#BDB7AE")])],
                    tag="Building", layer="Building"))
    return kids


def home(i, k, rng):
    cx, cz = block_centre(i, k)
    out = [
        # The hero's small house by the street x = 0, its door facing west.
        building("HeroHome", cx - 12, cz, 10, 6.4, 12, "#F7E8BD", roof=True),
        obj("HomeDoor", (cx - 17.05, KERB, cz), [mesh("Box", (0.1, 2.2, 1.4), "#8C5A3C", (0, 1.1, 0))]),
        obj("HomeSign", (cx - 17.2, KERB + 3.2, cz), [mesh("Box", (0.1, 0.8, 3.0), "#3F8FD9", emissive="#102A4A")]),
        # Standing at the door opens the home pop-up.
        obj("HomeCollider", (cx - 17, 0, cz), [mesh("Box", (3.0, 0.05, 3.0), "#FFD24A", (0, 0.24, 0), alpha=0.45,
                                                   unlit=True, castShadows=False)]
            + box_collider((3.0, 2.5, 3.0), (0, 1.25, 0), trigger=True), layer="Trigger",
            # The home's map icon keeps its size at every zoom.
            children=[obj("HomeIcon", (0, 8, 0), [{"type": "MinimapElement"},
                                                   mesh("Box", (0.45, 0.1, 0.45), "#FFD24A", unlit=True,
                                                        castShadows=False, receiveShadows=False)],
                          layer="Minimap")]),
        obj("HomeGarden", (cx + 4, 0, cz), [mesh("Box", (16, 0.06, 30), PARK, (0, KERB + 0.03, 0), castShadows=False)],
            layer="Ground"),
        tree("HomeTree1", cx + 2, cz + 10, rng), tree("HomeTree2", cx + 6, cz - 9, rng),
    ]
    out += [building("Building%d_%d_%d" % (i, k, n + 1), cx + 13, cz - 12 + n * 24, 10, 9.6 + 6.4 * n, 12,
                     rng.pick(WALLS), roof=n == 0) for n in range(2)]
    return out


def park(i, k, rng, pond):
    cx, cz = block_centre(i, k)
    out = [obj("Lawn", (cx, 0, cz), [mesh("Box", (BLOCK - 3, 0.06, BLOCK - 3), PARK, (0, KERB + 0.03, 0),
                                          castShadows=False)], layer="Ground")]
    px, pz = cx + 9, cz + 9  # the pond in the north-east quarter, clear of the cross paths
    n = 0
    for t in range(40):
        x, z = cx + rng.uniform(-16, 16), cz + rng.uniform(-16, 16)
        if pond and (x - px) ** 2 + (z - pz) ** 2 < 11 ** 2:
            continue
        if abs(x - cx) < 2.5 or abs(z - cz) < 2.5:   # the cross paths stay clear
            continue
        n += 1
        out.append(tree("Tree%d" % n, x, z, rng))
        if n >= (9 if pond else 7):
            break
    out.append(obj("PathNS", (cx, 0, cz), [mesh("Box", (3, 0.07, BLOCK - 3), "#D9C9A8", (0, KERB + 0.04, 0),
                                                castShadows=False)], layer="Ground"))
    out.append(obj("PathEW", (cx, 0, cz), [mesh("Box", (BLOCK - 3, 0.07, 3), "#D9C9A8", (0, KERB + 0.04, 0),
                                                castShadows=False)], layer="Ground"))
    if pond:
        out.append(obj("Pond", (px, 0, pz), [mesh("Cylinder", (15, 0.1, 15), "#BDB7AE", (0, KERB + 0.05, 0),
                                                  castShadows=False)],
                       [obj("PondWater", (0, KERB + 0.11, 0), [mesh("Cylinder", (14, 0.02, 14), WATER, castShadows=False)],
                            layer="Water"),
                        # Falling in is deadly.
                        obj("WaterCollide", (0, 0, 0), box_collider((9.8, 1.2, 9.8), (0, 0.6, 0), trigger=True),
                            layer="Water")], layer="Ground"))
    for b in range(4):
        a = b * 90
        bx, bz = [(cx - 8, cz - 1.8), (cx + 8, cz - 1.8), (cx - 1.8, cz + 14), (cx + 1.8, cz - 12)][b]
        out.append(obj("Bench%d" % (b + 1), (bx, KERB, bz), [mesh("Box", (2.2, 0.5, 0.7), "#8C613D", (0, 0.45, 0))],
                       yaw=0 if b < 2 else 90))
        del a
    return out


def hideout(i, k, rng):
    cx, cz = block_centre(i, k)
    out = [obj("Yard", (cx, 0, cz), [mesh("Box", (BLOCK - 3, 0.05, BLOCK - 3), "#8F8A80", (0, KERB + 0.025, 0),
                                          castShadows=False)], layer="Ground")]
    # A brick wall with two gates (east and north, to the streets) around a yard of crates.
    wall = "#A65E4A"
    for n, (x, z, w, d) in enumerate([(cx, cz - 18.5, 37, 0.6), (cx - 18.5, cz, 0.6, 37),
                                      (cx + 18.5, cz - 11, 0.6, 15), (cx + 18.5, cz + 11, 0.6, 15),
                                      (cx - 11, cz + 18.5, 15, 0.6), (cx + 11, cz + 18.5, 15, 0.6)]):
        out.append(obj("YardWall%d" % (n + 1), (x, KERB, z), [mesh("Box", (w, 2.6, d), wall, (0, 1.3, 0))]
                       + box_collider((w, 2.6, d), (0, 1.3, 0)), tag="Wall", layer="Building"))
    out.append(building("Hideout", cx - 9, cz - 9, 14, 8.0, 14, "#8C8C99", roof=True))
    # Crates stacked in two corners; the yard's middle and its north-east (the boss's stand) stay open.
    for n in range(7):
        if n < 4:
            x, z = cx + 12 + rng.uniform(-3, 3), cz - 13 + rng.uniform(-3, 3)
        else:
            x, z = cx - 13 + rng.uniform(-3, 3), cz + 12 + rng.uniform(-3, 3)
        s = rng.uniform(1.2, 2.0)
        out.append(obj("Crate%d" % (n + 1), (x, KERB, z), [mesh("Box", (s, s, s), "#B5854D", (0, s / 2, 0))]
                       + box_collider((s, s, s), (0, s / 2, 0)), yaw=r(rng.uniform(0, 90)), tag="Building",
                       layer="Building"))
    return out


def harbour(i, k, rng):
    cx, cz = block_centre(i, k)
    out = []
    for n in range(2):
        z = cz - 9 + n * 18
        out.append(building("Warehouse%d_%d" % (k, n + 1), cx - 2, z, 30, 7.6 + 1.6 * n, 14,
                            rng.pick(["#BDD6ED", "#B8DEC7", "#E0D1C2"]), roof=True, windows=False))
        out.append(obj("WarehouseDoor%d_%d" % (k, n + 1), (cx - 2, KERB, z - 7.05),
                       [mesh("Box", (8, 5, 0.1), "#6B6E75", (0, 2.5, 0))]))
    for n in range(3):
        s = 2.6
        out.append(obj("Container%d_%d" % (k, n + 1), (cx + 15, KERB, cz - 14 + n * 14),
                       [mesh("Box", (s, s, 6), rng.pick(["#E85D4A", "#3F8FD9", "#53B86A", "#F2B33D"]), (0, s / 2, 0))]
                       + box_collider((s, s, 6), (0, s / 2, 0)), tag="Building", layer="Building"))
    return out


def parking(i, k, rng):
    cx, cz = block_centre(i, k)
    out = [obj("ParkingLot", (cx, 0, cz), [mesh("Box", (BLOCK - 3, 0.04, BLOCK - 3), "#5E6168", (0, KERB + 0.02, 0),
                                                castShadows=False)], layer="Ground")]
    for row in range(2):
        for n in range(7):
            x = cx - 15 + n * 5
            z = cz - 9 + row * 18
            out.append(obj("Bay%d_%d" % (row + 1, n + 1), (x, KERB + 0.045, z),
                           [mesh("Box", (0.15, 0.01, 5), LANE, castShadows=False)], layer="Ground"))
    return out


# ---------------------------------------------------------------------------------------------------
# Streets
# ---------------------------------------------------------------------------------------------------
# The ground reaches this far beyond the district on every side: from anywhere the flying form goes,
# its edge is past the distance fog's end, so the ground fades into the fog (the sky's horizon colour)
# instead of ending in a line under the sky.
GROUND_REACH = 1500.0


def streets():
    span = LINES[-1] - LINES[0] + STREET
    ground = span + 2 * GROUND_REACH
    kids = [obj("Asphalt", (0, 0, 0), [mesh("Plane", (ground, 1, ground), STREET_C, castShadows=False)]
                + box_collider((ground, 1, ground), (0, -0.5, 0)), layer="Ground")]
    n = 0
    for a, line in enumerate(LINES):
        for b in range(len(LINES) - 1):
            lo, hi = LINES[b] + STREET / 2, LINES[b + 1] - STREET / 2
            # A solid yellow line on the avenues (east-west), dashes on the streets (north-south).
            mid = (lo + hi) / 2
            n += 1
            kids.append(obj("LaneEW%d" % n, (mid, 0.01, line),
                            [mesh("Box", (hi - lo - 4, 0.02, 0.22), LANE_Y, castShadows=False, receiveShadows=True)]))
            for dash in range(4):
                z = lo + 4 + dash * 10.6
                kids.append(obj("LaneNS%d_%d" % (n, dash + 1), (line, 0.01, z + 1.5),
                                [mesh("Box", (0.18, 0.02, 3.0), LANE, castShadows=False)]))
    # Zebra crossings on the four inner crossings of the centre.
    for cx, cz in [(0, 0), (52, 0), (0, 52), (52, 52), (0, -52), (-52, 0)]:
        for side in range(2):
            for s in range(5):
                off = -4 + s * 2
                if side == 0:
                    pos, size = (cx + off, 0.012, cz - 8), (1.0, 0.02, 3.2)
                else:
                    pos, size = (cx - 8, 0.012, cz + off), (3.2, 0.02, 1.0)
                n += 1
                kids.append(obj("Zebra%d" % n, pos, [mesh("Box", size, LANE, castShadows=False)]))
    return obj("Streets", components=(), children=kids, layer="Ground")


def lamps(rng):
    """Street lamps at the block corners; their heads glow at night (the night group lights them). Props,
    not buildings: the follow camera and the rope do not catch on their thin posts."""
    out = []
    for n, (x, z) in enumerate(lamp_spots(), 1):
        out.append(obj("Lamp%d" % n, (x, KERB, z), [mesh("Cylinder", (0.18, 5.0, 0.18), "#4A4D55", (0, 2.5, 0))]
                       + capsule_collider(0.12, 5.0, (0, 2.5, 0)),
                       [obj("Head", (0, 5.1, 0), [mesh("Sphere", (0.55, 0.35, 0.55), "#FFF2C4",
                                                        emissive="#806A30", castShadows=False)])]))
    return out


def lamp_spots():
    """Where the street lamps stand: two opposite corners of every block."""
    for i in range(6):
        for k in range(6):
            cx, cz = block_centre(i, k)
            for sx, sz in [(-1, -1), (1, 1)]:
                yield cx + sx * (BLOCK / 2 - 0.8), cz + sz * (BLOCK / 2 - 0.8)


# ---------------------------------------------------------------------------------------------------
# Play zones
# ---------------------------------------------------------------------------------------------------
SPAWNS = [(x, z) for x in (-104, -52, 52, 104) for z in (-104, -52, 52, 104)]
POTIONS = [(0, -52), (-52, -104), (104, 0), (52, 130), (-130, 52), (130, 52)]
FOODS = [("MarketFood", 40, 40), ("GardenFood", -64, 92), ("HarbourFood", 148, -104)]
HAZARDS = [("BarrelFire", -104, 26, "fire"), ("PowerLine", 26, -104, "spark"), ("GasLeak", -26, 130, "gas")]


def map_item(color, size=0.05, shape="Cylinder"):
    return {"type": "MinimapItem", "fields": {"color": color, "size": size, "shape": shape}}


def potion(n, x, z):
    return obj("PotionC", (x, 0, z),
               [map_item("#FF5A6E", 0.04)] + sphere_collider(0.9, (0, 1.0, 0), trigger=True),
               [obj("Model", (0, 1.0, 0),
                    [{"type": "UpDownObjectC", "fields": {"moveY": 0.3, "duration": 0.9}},
                     {"type": "RotateObjectC", "fields": {"rotateY": 120}}],
                    [obj("Flask", components=[mesh("Sphere", (0.6, 0.6, 0.6), "#E8344A", emissive="#5A0A14")]),
                     obj("Neck", (0, 0.4, 0), [mesh("Cylinder", (0.2, 0.3, 0.2), "#F2F2F2")]),
                     obj("Cork", (0, 0.6, 0), [mesh("Cylinder", (0.24, 0.1, 0.24), "#8C613D")])]),
                obj("Glow", (0, 0.03, 0), [mesh("Cylinder", (1.5, 0.03, 1.5), "#FF5A6E", additive=True, unlit=True,
                                                alpha=0.55, castShadows=False)])],
               layer="Trigger")


def food(name, x, z):
    # The table stays; the plate on it is the food zone that eating removes.
    table = obj(name + "Table", (x, KERB, z), [mesh("Box", (2.4, 0.9, 1.4), "#B58A5C", (0, 0.45, 0))]
                + box_collider((2.4, 0.9, 1.4), (0, 0.45, 0)))
    plate = obj(name, (x, KERB, z), [map_item("#FFB347", 0.05)] + box_collider((5, 2.5, 5), (0, 1.25, 0), trigger=True),
                [obj("Plate", (0, 0.93, 0), [mesh("Cylinder", (0.8, 0.05, 0.8), "#F2F2F2")]),
                 obj("Bun", (0, 1.05, 0), [mesh("Sphere", (0.6, 0.25, 0.4), "#D9A05B")]),
                 obj("Sausage", (0.5, 1.0, 0.1), [mesh("Capsule", (0.14, 0.2, 0.14), "#B5562E")]),
                 obj("Ring", (0, -KERB + 0.03, 0), [mesh("Cylinder", (5, 0.03, 5), "#FFB347", additive=True, unlit=True,
                                                        alpha=0.35, castShadows=False)])],
                tag="Food", layer="Trigger")
    # A piece of meat by the table: picked up (or counted in the meat mission) on contact.
    meat = {"template": "Meat", "name": "Meat", "transform": {"position": vec(x + 2.2, 1.0, z)}}
    if has_physics():
        meat["components"] = sphere_collider(0.8, trigger=True)
    return [table, plate, meat]


def hazard(name, x, z, kind):
    kids = []
    if kind == "fire":
        kids = [obj("Barrel", components=[mesh("Cylinder", (0.9, 1.2, 0.9), "#4A4D55", (0, 0.6, 0))]),
                obj("Flame", (0, 1.6, 0), [mesh("Cone", (1.0, 1.4, 1.0), "#FF7A1A", emissive="#FF5A00", additive=True,
                                                 unlit=True, alpha=0.85, castShadows=False)]),
                obj("Flame2", (0, 1.4, 0), [mesh("Cone", (0.6, 1.0, 0.6), "#FFD24A", emissive="#FFB000", additive=True,
                                                  unlit=True, alpha=0.9, castShadows=False)])]
    elif kind == "spark":
        kids = [obj("Pole", (-3, 0, 0), [mesh("Cylinder", (0.3, 7, 0.3), "#6B5544", (0, 3.5, 0))]),
                obj("Cable", (-1, 0.15, 0), [mesh("Box", (4.2, 0.08, 0.08), "#202020")], yaw=10),
                obj("Sparks", (1, 0.3, 0), [mesh("Sphere", (0.9, 0.6, 0.9), "#9FE8FF", emissive="#4FC8FF", additive=True,
                                                 unlit=True, alpha=0.8, castShadows=False)])]
    else:
        kids = [obj("Pipe", components=[mesh("Cylinder", (0.5, 0.6, 0.5), "#6B6E75", (0, 0.3, 0))]),
                obj("Cloud", (0, 1.2, 0), [mesh("Sphere", (3.6, 2.0, 3.6), "#9CE06B", additive=True, unlit=True,
                                                 alpha=0.35, castShadows=False)])]
    kids.append(obj("Warning", (0, 0.02, 0), [mesh("Cylinder", (5, 0.02, 5), "#FFCC33", additive=True, unlit=True,
                                                    alpha=0.3, castShadows=False)]))
    return obj(name, (x, 0, z), [{"type": "DamageAreaC", "fields": {"damage": 30}}]
               + box_collider((3.5, 2.5, 3.5), (0, 1.25, 0), trigger=True), kids, layer="Trigger")


def bounds():
    out = []
    for n, (x, z, w, d) in enumerate([(0, EDGE, 2 * EDGE, 1), (0, -EDGE, 2 * EDGE, 1), (EDGE, 0, 1, 2 * EDGE),
                                      (-EDGE, 0, 1, 2 * EDGE)]):
        out.append(obj("Bound%d" % (n + 1), (x, 0, z), box_collider((w, 40, d), (0, 20, 0)), tag="Wall", layer="Building"))
    return out


def water():
    # The harbour basin east of the district, with a quay along its edge.
    # Open water out to the ground's far edge, so the sea too fades into the fog.
    far = LINES[-1] + STREET / 2 + GROUND_REACH
    return [obj("HarbourWater", ((EDGE + far) / 2, 0.05, 0), [mesh("Plane", (far - EDGE, 1, 2 * far), WATER,
                                                                    castShadows=False)], layer="Water"),
            obj("Quay", (EDGE - 3, 0, 0), [mesh("Box", (6, 0.4, 2 * EDGE + 20), QUAY, (0, 0.2, 0))]
                + box_collider((6, 0.4, 2 * EDGE + 20), (0, 0.2, 0)), layer="Ground")]


# What each kind of block holds (SPECIAL names the blocks that are not "houses").
BLOCK_KINDS = {
    "houses": houses, "market": market, "home": home, "hideout": hideout, "harbour": harbour, "parking": parking,
    "park": lambda i, k, rng: park(i, k, rng, pond=True),
    "garden": lambda i, k, rng: park(i, k, rng, pond=False),
}


def city():
    rng = Rng(SEED)
    blocks = []
    for i in range(6):
        for k in range(6):
            kind = SPECIAL.get((i, k), "houses")
            brng = Rng(SEED * 7919 + i * 131 + k * 17 + 1)
            kids = [sidewalk(i, k, kind)]
            kids += BLOCK_KINDS[kind](i, k, brng)
            blocks.append(obj("Block%d_%d" % (i, k), children=kids))
    zones = [potion(n, x, z) for n, (x, z) in enumerate(POTIONS)]
    for name, x, z in FOODS:
        zones += food(name, x, z)
    zones += [hazard(*h) for h in HAZARDS]
    spawns = [obj("SpawnPoint%d" % (n + 1), (x, 0, z), tag="SpawnPoint") for n, (x, z) in enumerate(SPAWNS)]
    return [
        obj("City", children=[streets(), obj("Blocks", children=blocks), obj("Lamps", children=lamps(rng)),
                              obj("Harbour", children=water()), obj("Bounds", children=bounds())]),
        obj("CityZones", children=zones),
        obj("SpawnPoints", children=spawns),
    ]


def main():
    out = vzcontent.out_dir(__doc__)
    vzcontent.write(out, "scenes/" + SCENE_PART, {"objects": city()},
                    "The gameplay scene's district: streets, blocks, parks, harbour, zones and spawn points.",
                    __file__, one_line_objects=True)


if __name__ == "__main__":
    main()
