#!/usr/bin/env python3
"""Writes the city's creatures: the four-legged stick animals (their clips, templates and the hero's dog),
the creature groups of the park, the garden and the market square with their area zones, the strays of
the streets, the enemy pointer over the hero and the hero's spawn marker (MainScene.creatures.json).

    python3 tools/content/creatures.py [--out DIR]      (DIR defaults to the repository's content/)

The output is committed; run this again after changing the recipe below (tools/content/generate.py runs
every generator). The same recipe always gives the same files.
"""
import math
import os
import random

import characters
import vzcontent

SCENE_NAME = "MainScene.creatures"
SCENE_PART = SCENE_NAME + ".json"

# ---------------------------------------------------------------------------------------------------
# The animals: the stickman rig tipped forward onto all fours (spine along +Z, arms and legs down).
# name: colour, scale, speed (m/s), how far it notices the hero (m), seconds one run lasts, turns
# ---------------------------------------------------------------------------------------------------
KINDS = {
    "StrayDog": dict(colour="#8B5A2B", scale=0.75, speed=5.0, detect=9, run=3, turn=True),
    "StrayCat": dict(colour="#5E5E66", scale=0.5, speed=5.5, detect=7, run=2, turn=True),
    "ParkDog": dict(colour="#B0703A", scale=0.7, speed=4.5, detect=8, run=3, turn=False),
    "Goose": dict(colour="#ECECEC", scale=0.45, speed=3.5, detect=6, run=2, turn=True),
}
PET = dict(colour="#2F2F2F", scale=0.8)

# The creature groups and where they roam; each group comes out while the hero is in its area.
# group: zone name, zone centre (x, z), zone size, kind, count, spread (m) around the centre
GROUPS = {
    "waterAnimals": ("Water Collider", (78, 78), 54, [("ParkDog", 3, (66, 68)), ("Goose", 3, (76, 74))]),
    "farmAnimals": ("Farm Collider", (-78, 78), 54, [("StrayCat", 2, (-84, 72)), ("ParkDog", 3, (-72, 84))]),
    "hillAnimals": ("Hill Collider", (26, 26), 46, [("Goose", 4, (30, 14))]),
    "jungleAnimals": None,
    "jungle2Animals": None,
}
# The strays of the streets, always out: spots on the street network (x, z), away from the crossings.
STREET = [(-104, -78), (-78, -104), (-26, -52), (0, -78), (26, -104), (78, -52), (104, -26), (130, 0),
          (-130, 26), (-52, 26), (-26, 104), (26, 52), (78, 104), (104, 130), (-104, 130)]

SKIN = 0.08


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def obj(name, components=None, children=None, position=None, rotation=None, scale=None, tag=None,
        layer=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    t = {}
    if position is not None:
        t["position"] = position
    if rotation is not None:
        t["rotation"] = rotation
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def write_json(out, folder, name, doc, what):
    vzcontent.write(out, folder + "/" + name + ".json", doc, what, __file__)


def write_text(out, folder, name, text):
    os.makedirs(os.path.join(out, folder), exist_ok=True)
    with open(os.path.join(out, folder, name), "w") as f:
        f.write(text)

# ---------------------------------------------------------------------------------------------------
# Clips. On all fours a joint's x swings it about the body's side axis: arms at -90 point at the
# ground (front legs); thighs at -40 and shins at -100 make the hind legs' zigzag, as high as the front.
# ---------------------------------------------------------------------------------------------------
STANCE = {"UpperArm.L": -90, "UpperArm.R": -90, "LowerArm.L": 0, "LowerArm.R": 0,
          "UpperLeg.L": -40, "UpperLeg.R": -40, "LowerLeg.L": -100, "LowerLeg.R": -100,
          "Neck": -60, "Head": 30, "Spine": 0, "Chest": 0}


def pose_lines(changes):
    lines = []
    for joint in ("Spine", "Chest", "Neck", "Head", "UpperArm.L", "LowerArm.L", "UpperArm.R", "LowerArm.R",
                  "UpperLeg.L", "LowerLeg.L", "UpperLeg.R", "LowerLeg.R"):
        x = STANCE[joint] + changes.get(joint, 0)
        lines.append("  %s %d 0 0" % (joint, x))
    return lines


def clips(out):
    idle = ["# A four-legged stick animal standing: it breathes and looks about.", "clip beast_idle", "length 2",
            "wrap loop", "", "pose 0"] + pose_lines({}) + ["pose 1"] + pose_lines({"Neck": 8, "Head": -10, "Chest": 2}) + [
            "pose 2 copy 0", ""]
    run = ["# A four-legged stick animal running: a gallop, front and hind legs in turn.", "clip beast_run",
           "length 0.4", "wrap loop", "", "pose 0"] + pose_lines(
        {"UpperArm.L": 35, "UpperArm.R": 25, "UpperLeg.L": -30, "UpperLeg.R": -20, "Neck": -6}) + [
        "pose 0.2"] + pose_lines({"UpperArm.L": -30, "UpperArm.R": -20, "UpperLeg.L": 30, "UpperLeg.R": 25,
                                  "LowerLeg.L": 20, "LowerLeg.R": 15, "Neck": 6}) + ["pose 0.4 copy 0", ""]
    hurt = ["# A four-legged stick animal struck: it flinches, head down.", "clip beast_hurt", "length 0.3",
            "", "pose 0"] + pose_lines({}) + ["pose 0.1"] + pose_lines({"Neck": 30, "Chest": 10, "UpperArm.L": 15,
                                                                        "UpperArm.R": 15}) + ["pose 0.3 copy 0", ""]
    for name, lines in (("beast_idle", idle), ("beast_run", run), ("beast_hurt", hurt)):
        write_text(out, "anim", name + ".clip", "\n".join(lines))
    controller = """# A four-legged stick animal with a state machine (the hero's dog): stands, and runs on "run"; "speed"
# is the ground speed the friend AI reports each frame.
controller beast

param run bool
param speed float 0

layer Base
  state idle clip beast_idle default
  state run clip beast_run

  transition idle -> run when run blend 0.15
  transition run -> idle when !run blend 0.25
"""
    write_text(out, "anim", "beast.controller", controller)

# ---------------------------------------------------------------------------------------------------
# Templates
# ---------------------------------------------------------------------------------------------------

def model(colour, s, animated):
    """The rig tipped forward: hips behind the middle of the body at the hips' height."""
    hips_h = round(0.6 * s + SKIN, 3)
    tail = obj("Tail", [comp("MeshRenderer", mesh="Cylinder", size=[0.06, 0.4, 0.06], color=colour)],
               position=[0, -0.15, 0], rotation=[-40, 0, 0])
    ears = [obj("Ear.%s" % side, [comp("MeshRenderer", mesh="Box", size=[0.06, 0.12, 0.04], color=colour)],
                position=[x, 0.04, -0.12]) for side, x in (("L", 0.09), ("R", -0.09))]
    head = obj("Head", children=ears, position=[0, 0.15, 0])
    neck = obj("Neck", children=[head], position=[0, 0.12, 0])
    chest = obj("Chest", children=[neck], position=[0, 0.23, 0])
    spine = obj("Spine", children=[chest], position=[0, 0.15, 0])
    hips = obj("Hips", children=[spine, tail], position=[0, 1.0, 0])
    comps = [animated, comp("Skeleton"), comp("StickmanRenderer", color=colour)]
    return obj("Model", comps, [hips], position=[0, hips_h, round(-1.23 * s, 3)], rotation=[90, 0, 0],
               scale=[s, s, s])


def creature(out, name, k):
    s = k["scale"]
    doc = obj(name, [
        comp("CharacterController", radius=round(0.28 * s + 0.05, 3), height=round(0.9 * s, 3),
             center=[0, round(0.45 * s + SKIN, 3), 0], stepOffset=0.3),
        comp("StatusC", characterName=name, maxHealth=20, health=20, atk=0, matk=0),
        comp("WeakAI", runDirection=[0, 0, 1], angle=180, detectRange=k["detect"], lostSight=30, speed=k["speed"],
             turnDelay=k["run"], allowTurn=k["turn"], useMecanim=False, movingAnimation="beast_run",
             idleAnimation="beast_idle", hurtAnimation="beast_hurt"),
        comp("AudioSource", playOnAwake=False, volume=0.6)],
        [model(k["colour"], s, comp("Animation", clip="beast_idle", clips=["beast_idle", "beast_run", "beast_hurt"]))],
        tag="Creature", layer="Ally")
    write_json(out, "templates", name, doc, "A skittish creature of the city: " + name + ", runs off when someone comes near.")


def pet(out):
    s = PET["scale"]
    doc = obj("Pet", [
        comp("CharacterController", radius=round(0.28 * s + 0.05, 3), height=round(0.9 * s, 3),
             center=[0, round(0.45 * s + SKIN, 3), 0], stepOffset=0.3),
        comp("StatusC", characterName="Pet", maxHealth=80, health=80, atk=6),
        comp("AIfriendC", followDistance=3.0, stopDistance=1.8, runDistance=5, walkSpeed=3.5, runSpeed=8, aloneAngle=-100,
             keepOutOfView=True, animator="Model")],
        [model(PET["colour"], s, comp("Animator", controller="beast")),
         obj("Collar", [comp("MeshRenderer", mesh="Cylinder", size=[0.2, 0.05, 0.2], color="#E23B3B")],
             position=[0, round(0.62 * s, 3), round(0.3 * s, 3)], rotation=[90, 0, 0])],
        tag="Ally", layer="Ally")
    write_json(out, "templates", "Pet", doc, "The hero's dog: called by a skill, follows the hero at its heel.")
    write_json(out, "templates", "SummonPet", obj("SummonPet", [
        comp("BulletStatusC", damage=0, damageMax=0, shooterTag="Player", flinch=False),
        comp("SpawnPetC", petPrefab={"template": "Pet"}, additionY=0.3)], layer="Ignore Raycast"),
        "The hero's skill that calls the dog: the old dog goes, a new one appears at the hero's side.")

# ---------------------------------------------------------------------------------------------------
# The scene part
# ---------------------------------------------------------------------------------------------------

def scene(out):
    rng = random.Random(1414)
    objects = []
    n = 0
    for group, spec in GROUPS.items():
        children = []
        if spec:
            zone, (zx, zz), size, kinds = spec
            for kind, count, (cx, cz) in kinds:
                for _ in range(count):
                    n += 1
                    x, z = cx + rng.uniform(-5, 5), cz + rng.uniform(-5, 5)
                    children.append({"template": kind, "name": kind, "transform": {
                        "position": [round(x, 2), 0.2, round(z, 2)], "rotation": [0, rng.randrange(0, 360, 15), 0]}})
            # The area: a tall box over the block and half its streets; the hero entering it calls the group.
            objects.append(obj(zone, [comp("BoxCollider", isTrigger=True, size=[size, 8, size], center=[0, 4, 0])],
                               position=[zx, 0, zz], layer="Trigger"))
        objects.append(obj(group, children=children))
    strays = []
    for i, (x, z) in enumerate(STREET):
        kind = "StrayDog" if i % 2 == 0 else "StrayCat"
        strays.append({"template": kind, "name": kind, "transform": {
            "position": [x + rng.uniform(-2, 2), 0, z + rng.uniform(-2, 2)], "rotation": [0, rng.randrange(0, 360, 15), 0]}})
    objects.append(obj("StreetCreatures", children=strays))
    # Round the hero's feet: a red arc on the ground, beyond his legs, bowed towards the nearest enemy, with an
    # arrow head at its middle (it goes off when no enemy is left). With the enemy straight ahead, the usual
    # case, the middle lies behind the legs from the follow camera, but the arc's arms curve forward past both
    # sides of the body and read as a bracket pointing ahead; to one side the head shows as well.
    look = dict(color="#E8343A", emissive="#6A0A0A", unlit=True, castShadows=False, receiveShadows=False)
    radius, segments, spread = 1.35, 9, 150.0
    arc = []
    for k in range(segments):
        a = -spread / 2 + spread * k / (segments - 1)
        r = math.radians(a)
        arc.append(obj("Arc%d" % k, [comp("MeshRenderer", mesh="Box", size=[0.34, 0.03, 0.09], **look)],
                       position=[round(radius * math.sin(r), 3), 0, round(radius * math.cos(r), 3)],
                       rotation=[0, round(a, 2), 0]))
    objects.append(obj("EnemyPointer", [comp("EnemyGroupC", group=characters.HERO), comp("lookAtEnemy")], arc + [
        obj("Head", [comp("MeshRenderer", mesh="Cone", size=[0.5, 0.4, 0.03], **look)], position=[0, 0, radius + 0.22],
            rotation=[90, 0, 0])],
        position=[0, 0.12, 0]))
    # The hero's spawn point at home (a teleporter coming back names it) and the placement at start.
    objects.append(obj("PlayerSpawn1", [comp("MeshRenderer", mesh="Cylinder", size=[1.6, 0.05, 1.6], color="#4FC3F7",
                                             alpha=0.5, castShadows=False), comp("Spawner")],
                       position=[0, 0, -20]))
    objects.append(obj("PlayerSpawner", [comp("SpawnPlayerC")]))
    write_json(out, "scenes", SCENE_NAME, {"objects": objects},
               "The city's creatures by area and on the streets, the enemy pointer and the hero's spawn point.")
    return n + len(strays)


def main():
    out = vzcontent.out_dir(__doc__)
    clips(out)
    for name, k in KINDS.items():
        creature(out, name, k)
    pet(out)
    scene(out)


if __name__ == "__main__":
    main()
