#!/usr/bin/env python3
"""Writes the street enemies, their death bodies, the damage objects and effects, the hero's combat part,
and the gameplay scene's enemy placement (MainScene.enemies.json).

    python3 tools/content/enemies.py [--out DIR]        (DIR defaults to the repository's content/)

The output is committed; run this again after changing the recipe below (tools/content/generate.py runs
every generator). The same recipe always gives the same files.
"""
import math

from vzcontent import SKIN, comp
import vzcontent

# Where the files go, below the content folder given by --out.
OUT = vzcontent.CONTENT
TEMPLATES = "templates"
SCENES = "scenes"
SCENE_NAME = "MainScene.enemies"
SCENE_PART = SCENE_NAME + ".json"
HERO_COMBAT = "HeroCombat"  # the hero's combat part: templates/HeroCombat.json

# ---------------------------------------------------------------------------------------------------
# The gangs. Names are the mission targets' names: a kill counts by the enemy's object name.
# ---------------------------------------------------------------------------------------------------
# name: body colour, outfit, scale, status (health, atk, def), AI (speed, cast, delay, approach, stable),
# punch (damage, damageMax), voice pitch of the hit
GANGS = {
    "Thug": dict(colour="#E0782A", outfit="bandana", scale=1.0, health=60, atk=6, defence=0,
                 speed=3.6, cast=0.35, delay=2.5, approach=1.9, stable=False, punch=(4, 8), exp=10),
    "DrugDealer": dict(colour="#2E8B57", outfit="hood", scale=0.95, health=50, atk=5, defence=0,
                       speed=4.4, cast=0.3, delay=2.3, approach=1.8, stable=False, punch=(3, 7), exp=10),
    "CorruptCop": dict(colour="#2C4A9A", outfit="cap", scale=1.05, health=90, atk=8, defence=3,
                       speed=3.8, cast=0.35, delay=2.5, approach=2.0, stable=False, punch=(5, 9), exp=15),
    "Mafia": dict(colour="#3B3B4F", outfit="fedora", scale=1.05, health=80, atk=8, defence=2,
                  speed=3.8, cast=0.35, delay=2.4, approach=2.0, stable=False, punch=(5, 9), exp=15),
    # The tougher boss: bigger, slower to wind up, shrugs off flinches, hits hard.
    "MafiaBoss": dict(colour="#7D3C98", outfit="tophat", scale=1.3, health=250, atk=14, defence=6,
                      speed=3.3, cast=0.55, delay=2.0, approach=2.4, stable=True, punch=(8, 14), exp=60),
}

# How hard each mission's gangs fight, 0 (the first mission) to 1 (the boss): later missions send
# stronger men of the same kinds. At rank r an enemy has (1 + 0.6 r) times its kind's health, 6 r more
# attack, 3 r more defence, a recovery after each blow shorter by 35 r per cent, a wind-up shorter by
# 0.08 r s (still readable) and 0.6 r m/s more speed; and 3 + 3 r of a gang may strike the hero at once
# from their places round it (the others hold further out).
RANK = {0: 0.0, 2: 0.2, 3: 0.3, 4: 0.45, 5: 0.55, 7: 0.75, 9: 1.0, 10: 1.0}


def ranked(g, r):
    """A kind's figures at rank r: what the mission's enemies of that kind get."""
    return dict(health=int(round(g["health"] * (1 + 0.6 * r))), atk=int(round(g["atk"] + 6 * r)),
                defence=int(round(g["defence"] + 3 * r)), delay=round(g["delay"] * (1 - 0.35 * r), 3),
                cast=round(g["cast"] - 0.08 * r, 3), speed=round(g["speed"] + 0.6 * r, 3),
                places=int(round(3 + 3 * r)))


def mission_of(group):
    """Zone k's enemies belong to mission k - 1; the free-roam group to mission 10."""
    return 10 if group == "FreeQuestEnemies" else int(group[len("Zone"):-len("Enemies")]) - 1


# Where each mission's enemies stand, relative to its enemy group (the group sits on the mission's goal).
# Every spot is on a street or in an open yard of the district (content/scenes/CITY.md).
def gang(kinds, radius, turn=0.0):
    """A gang standing in a loose circle round its spot, facing in, the kinds taking turns round it, so
    the hero walking in meets them from every side. kinds: (kind, count) pairs; turn: degrees."""
    order = []
    left = [[k, n] for k, n in kinds]
    while any(n for _, n in left):
        for pair in left:
            if pair[1]:
                order.append(pair[0])
                pair[1] -= 1
    out = []
    for i, kind in enumerate(order):
        a = math.radians(turn + 360.0 * i / len(order))
        # A little in and out, so the circle does not look drawn.
        rr = radius + (0.4 if i % 2 else -0.3)
        x, z = round(rr * math.cos(a), 2), round(rr * math.sin(a), 2)
        out.append((kind, [x, 0, z], round(math.degrees(math.atan2(-x, -z)), 1)))
    return out


PLACEMENT = {
    "Zone1Enemies": gang([("Thug", 5)], 3.2, 90),                                  # by the market square
    "Zone2Enemies": [],                                                            # the Mafia car's chase
    "Zone3Enemies": gang([("DrugDealer", 7)], 3.6, 90),                            # the river park's street
    "Zone4Enemies": gang([("Thug", 6), ("DrugDealer", 2)], 3.6),                   # at the harbour warehouse
    "Zone5Enemies": gang([("CorruptCop", 5)], 3.4),
    "Zone6Enemies": gang([("Mafia", 5), ("Thug", 3)], 3.8),                        # downtown
    "Zone7Enemies": [],                                                            # the robbers' car
    "Zone8Enemies": gang([("DrugDealer", 5), ("Mafia", 4)], 4.0, 45),
    "Zone9Enemies": [],                                                            # the meat hunt
    # The hideout: the boss in the middle of the yard with his four bodyguards round him.
    # (The group stands at (-120, -120); the yard is open from -146 to -114 on both axes.)
    "Zone10Enemies": [("MafiaBoss", [0, 0, 0], 90)] + gang([("Mafia", 4)], 3.0, 45),
}
# Free roam: gangs on the street corners around the start, who come back at the city's spawn points a
# few seconds after each beating (the roaming templates below), so the city never empties and never
# fills up: each beaten enemy makes one new one. The group sits at the origin.
FREE_ROAM = [("RoamingThug", [x + dx, 0, z + dz], (i * 73) % 360) for i, (x, z, dx, dz) in enumerate(
    [(-52, -52, 1.5, 0), (-52, -52, -1.5, 1.5), (52, -52, 1.5, 0), (52, -52, -1.5, 1.5),
     (-52, -104, 1.5, 0), (-52, -104, -1.5, 1.5), (52, -104, 1.5, 0), (52, -104, -1.5, 1.5)])] + [
    ("RoamingDrugDealer", [x, 0, z], 0) for x, z in [(52, 52), (-52, 52)]]
# Which gangs come back in free roam, and after how long (s) and how far from the spawn point (m): the
# crossing is 12 m across, so the new enemy stands on open street.
ROAMING = {"Thug": dict(delay=6.0, spread=4.0), "DrugDealer": dict(delay=8.0, spread=4.0)}

# ---------------------------------------------------------------------------------------------------
# Building blocks
# ---------------------------------------------------------------------------------------------------

def obj(name, components=None, children=None, position=None, rotation=None, scale=None, tag=None,
        layer=None, active=True):
    """A scene object with its values as given: this recipe's numbers are not rounded."""
    return vzcontent.obj(name, position, components or (), children or (), rotation, scale, tag, layer, active,
                         nd=None)


def darker(hex_colour, k):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % (int(r * k), int(g * k), int(b * k))


def outfit(kind, colour):
    """What the head wears, as children of the head joint (the head ball is radius 0.16 about it)."""
    if kind == "bandana":
        return [obj("Bandana", [comp("MeshRenderer", mesh="Cylinder", size=[0.35, 0.08, 0.35], color="#1B1B1B")],
                    position=[0, 0.06, 0])]
    if kind == "hood":
        return [obj("Hood", [comp("MeshRenderer", mesh="Sphere", size=[0.37, 0.36, 0.37],
                                  color=darker(colour, 0.65))], position=[0, 0.03, -0.03])]
    if kind == "cap":
        return [obj("Cap", [comp("MeshRenderer", mesh="Cylinder", size=[0.34, 0.1, 0.34], color="#1A2450")],
                    position=[0, 0.12, 0]),
                obj("Visor", [comp("MeshRenderer", mesh="Box", size=[0.26, 0.025, 0.16], color="#111111")],
                    position=[0, 0.085, 0.17])]
    if kind == "fedora":
        return [obj("Brim", [comp("MeshRenderer", mesh="Cylinder", size=[0.46, 0.025, 0.46], color="#141414")],
                    position=[0, 0.11, 0]),
                obj("Crown", [comp("MeshRenderer", mesh="Cylinder", size=[0.3, 0.14, 0.3], color="#141414")],
                    position=[0, 0.19, 0])]
    if kind == "tophat":
        return [obj("Brim", [comp("MeshRenderer", mesh="Cylinder", size=[0.44, 0.025, 0.44], color="#111111")],
                    position=[0, 0.12, 0]),
                obj("Crown", [comp("MeshRenderer", mesh="Cylinder", size=[0.29, 0.3, 0.29], color="#111111")],
                    position=[0, 0.27, 0]),
                obj("Band", [comp("MeshRenderer", mesh="Cylinder", size=[0.3, 0.05, 0.3], color="#D4AC0D")],
                    position=[0, 0.16, 0])]
    return []


def skeleton_with(head_children):
    """The stickman's spine down to the head, so a hat can hang on the head; the skeleton makes the rest."""
    node = None
    for joint, offset in reversed(vzcontent.joint_chain("Head")):
        node = obj(joint, children=[node] if node else head_children, position=list(offset))
    return [node]


def write(folder, name, doc, what):
    vzcontent.write(OUT, folder + "/" + name + ".json", doc, what, __file__)

# ---------------------------------------------------------------------------------------------------
# Effects and damage objects
# ---------------------------------------------------------------------------------------------------

def effects():
    write(TEMPLATES, "HitSpark", obj("HitSpark", [
        comp("Effect", kind="Spark", lifetime=0.25, startSize=0.25, endSize=0.8, color="#FFE9A8",
             startAlpha=1.0, endAlpha=0.0, additive=True, spin=240, destroyAtEnd=False),
        comp("AudioSource", clip="punch", playOnAwake=True, volume=0.9),
        comp("DestroyObjectC", duration=0.6)]),
        "The flash and thump where a punch lands.")
    write(TEMPLATES, "BoltSpark", obj("BoltSpark", [
        comp("Effect", kind="Lightning", lifetime=0.35, startSize=0.4, endSize=1.4, color="#8FD3FF",
             additive=True, spin=120, destroyAtEnd=False),
        comp("AudioSource", clip="impact", playOnAwake=True, volume=0.8),
        comp("DestroyObjectC", duration=1.0)]),
        "The burst where an energy bolt ends.")
    write(TEMPLATES, "DamagePopup", obj("DamagePopup", [comp("DamagePopupC")]),
          "The floating number of a hit (\"Evaded\" when the target rolled out of it).")


def hit_box(name, tag_of_shooter, radius, damage, damage_max, variance, life, what, spark="HitSpark", **extra):
    write(TEMPLATES, name, obj(name, [
        comp("SphereCollider", isTrigger=True, radius=radius),
        comp("BulletStatusC", damage=damage, damageMax=damage_max, variance=variance, shooterTag=tag_of_shooter,
             flinch=True, Popup={"template": "DamagePopup"}, hitEffect={"template": spark}, **extra),
        comp("DestroyObjectC", duration=life)], layer="Ignore Raycast"), what)


def punch_radius(g):
    return 0.7 if g["scale"] < 1.2 else 0.95


def attack_reach(g):
    """How far forward the blow's hit box sits: its far edge a little past the distance the enemy stops
    at, so a hero who stands still is still hit (the hero's own capsule adds its radius on top)."""
    return round(g["approach"] - punch_radius(g) + 0.05, 3)


def damage_objects():
    # The hero's three combo steps share one hit box; it lives a few physics steps, long enough to meet
    # whoever stands in front, and goes with its first hit.
    # A punch that lands holds time still for a moment (the hit-stop); thrown things fly on without it.
    hit_box("HeroPunch", "Player", 0.75, 8, 15, 10, 0.12, "The hit box of a combo step of the hero.", hitStop=True)
    for name, g in GANGS.items():
        hit_box(name + "Punch", "Enemy", punch_radius(g), g["punch"][0], g["punch"][1], 10,
                0.12, "The hit box of a " + name + "'s blow.")
    write(TEMPLATES, "EnergyBolt", obj("EnergyBolt", [
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("SphereCollider", isTrigger=True, radius=0.35),
        comp("BulletStatusC", damage=18, damageMax=28, variance=10, shooterTag="Player", flinch=True,
             AttackType=1, Popup={"template": "DamagePopup"}, hitEffect={"template": "BoltSpark"}),
        comp("BulletShotC", Speed=22, duration=1.0),
        comp("MeshRenderer", mesh="Sphere", size=[0.42, 0.42, 0.42], color="#7FDBFF", emissive="#3AA8FF",
             castShadows=False)], layer="Ignore Raycast"),
        "The hero's energy bolt skill: flies straight for a second, ends on walls.")

# ---------------------------------------------------------------------------------------------------
# Enemies and their bodies
# ---------------------------------------------------------------------------------------------------

def enemy(name, g):
    # Steps on the walk clip's foot-down event: softer than the hero's, fading out 25 m from the
    # camera, and at most four of a whole crowd's at once, each on the model's own source.
    steps = comp("Footsteps", walkVolume=0.14, runVolume=0.18, hearingDistance=25, maxVoices=4)
    model = obj("Model", [comp("Animator", controller="thug"), comp("Skeleton"),
                          comp("StickmanRenderer", color=g["colour"]), steps,
                          comp("AudioSource", playOnAwake=False)],
                skeleton_with(outfit(g["outfit"], g["colour"])), scale=[g["scale"]] * 3)
    audio = comp("AudioSource", playOnAwake=False, volume=0.8)
    doc = obj(name, [
        comp("CharacterController", radius=0.35 * g["scale"], height=1.8 * g["scale"],
             center=[0, round(0.9 * g["scale"] + SKIN, 3), 0], stepOffset=0.35),
        comp("StatusC", characterName=name, maxHealth=g["health"], health=g["health"], atk=g["atk"],
             def_=g["defence"], deathBody={"template": name + "Body"}, playerAnimator="Model", hurt="hurt"),
        comp("AIsetC", mainModel="Model", attackPoint="AttackPoint", bulletPrefab={"template": name + "Punch"},
             speed=g["speed"], attackCast=g["cast"], attackDelay=g["delay"], approachDistance=g["approach"],
             stability=g["stable"], attackAnimation="thug_attack", useMecanim=True,
             attackVoice="enemy_grunt", hurtVoice="enemy_hurt", windUpMarker="WindUp", surround=True,
             ringPlaces=ranked(g, 0)["places"]),
        audio],
        [model, obj("AttackPoint", position=[0, 1.1 * g["scale"], attack_reach(g)]),
         # The furious attack's marker over the head, shown while the player picks a prey.
         obj("target", [comp("MeshRenderer", mesh="Cone", size=[0.45, 0.55, 0.45], color="#FF2E4D",
                             emissive="#B0102A", castShadows=False)], position=[0, 2.55 * g["scale"], 0],
             rotation=[180, 0, 0], active=False),
         # The warning of a coming blow, lit over the head for the wind-up.
         obj("WindUp", [comp("MeshRenderer", mesh="Sphere", size=[0.34, 0.34, 0.34], color="#FFD23F",
                             emissive="#FFB000", castShadows=False)], position=[0, 2.2 * g["scale"], 0],
             active=False)],
        tag="Enemy", layer="Enemy")
    # "def" is the field's name; the recipe cannot use it as a Python keyword.
    doc["components"][1]["fields"]["def"] = doc["components"][1]["fields"].pop("def_")
    write(TEMPLATES, name, doc, "A street enemy: " + name + " (mission target name), with status, AI and model.")

    body = obj(name + "Body", [comp("DestroyObjectC", duration=8.0)], [
        obj("Model", [comp("Animation", clip="death", playAutomatically=True), comp("Skeleton"),
                      comp("StickmanRenderer", color=g["colour"])],
            skeleton_with(outfit(g["outfit"], g["colour"])), scale=[g["scale"]] * 3)])
    write(TEMPLATES, name + "Body", body, "What a beaten " + name + " leaves on the street for a few seconds.")
    if name in ROAMING:
        r = ROAMING[name]
        # Named like the gang, so a mission counts it; its body brings the next one.
        # One entry per component type: a second StatusC entry would add a second status.
        write(TEMPLATES, "Roaming" + name, {"template": name, "name": name, "components": [
            dict(c, fields=dict(c["fields"], deathBody={"template": name + "RespawnBody"})) if c["type"] == "StatusC" else c
            for c in strength(g, RANK[10])]},
            "A free-roam " + name + ": beaten, another one comes at a spawn point.")
        write(TEMPLATES, name + "RespawnBody", {"template": name + "Body", "name": name + "RespawnBody", "components": [
            comp("DestroyObjectC", duration=r["delay"] + 90.0),
            comp("RespawnMonsterC", enemy={"template": "Roaming" + name}, delay=r["delay"], randomPoint=r["spread"])]},
            "What a beaten free-roam " + name + " leaves: the next one appears at a spawn point, then it goes.")

# ---------------------------------------------------------------------------------------------------
# The hero's combat part
# ---------------------------------------------------------------------------------------------------

def hero_combat():
    roll_button = obj("RollControls", [
        comp("Canvas", sortingOrder=3, fitReference=True, safeArea=True),  # laid out as the other HUD buttons
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, 0], sizeDelta=[0, 0])], [
        obj("RollButton", [
            # Above the attack button and below the minimap, which reaches down to 520 units from the
            # bottom on a 20:9 screen.
            comp("RectTransform", anchorMin=[1, 0], anchorMax=[1, 0], anchoredPosition=[-235, 448],
                 sizeDelta=[130, 130]),
            comp("Image", sprite="button_circle", color=[0.35, 0.85, 0.55, 1]),
            comp("TouchButton", buttonName="Roll")], [
            obj("Icon", [
                comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, 0],
                     sizeDelta=[-60, -60]),
                comp("Image", sprite="roll", color=[1, 1, 1, 1], raycastTarget=False)], layer="UI")],
            layer="UI")], layer="UI")
    doc = obj(HERO_COMBAT, [
        comp("CharacterController", radius=0.35, height=1.8, center=[0, 0.9 + SKIN, 0], stepOffset=0.35),
        comp("CharacterMotorC", walkSpeed=3.2, runSpeed=7.5, jumpHeight=1.3),
        comp("PlayerAnimationC"),
        comp("StatusC", characterName="RuzurOvo", maxHealth=200, health=200, atk=20, matk=18,
             maxMana=100, mana=100, maxExp=100, hurt="hurt"),
        comp("AttackTriggerC", attackPoint="AttackPoint", attackPrefab={"template": "HeroPunch"},
             attackCombo=["punch1", "punch2", "punch3"], skillPrefab=[{"template": "EnergyBolt"}, {"template": "SummonPet"}, None],
             skillAnimation=["cast", "cast", None], manaCost=[10, 30, 0], useMecanim=True,
             sound={"attackComboVoice": ["hero_attack_1", "hero_attack_2", "hero_attack_3"], "hurtVoice": "hero_hurt",
                    "magicCastVoice": "magic_cast"}),
        comp("PlayerInputControllerC", maxStamina=100, EatingAnim="eat", rollControls="RollControls",
             dodgeRollSetting={"staminaUse": 25, "dodgeForward": "roll", "dodgeLeft": "roll",
                               "dodgeRight": "roll", "dodgeBack": "roll"}),
        comp("SpecialAttackC"),
        comp("SwitchAimModeC"),
        comp("EnemyHealthBarC"),
        comp("SkillWindowC", skills=[
            {"name": "Three-hit combo", "description": "ATTACK three times in a row", "unlockLevel": 1},
            {"name": "Energy bolt", "description": "R on a keyboard: a bolt of force", "unlockLevel": 1},
            {"name": "Call the dog", "description": "2, then R on a keyboard: your dog comes to help", "unlockLevel": 1},
            {"name": "Iron skin", "description": "more health with every level", "unlockLevel": 3}]),
        comp("AudioSource", playOnAwake=False, volume=0.9),
        # The creature groups of the park, the garden and the market square come out as the hero
        # walks in (the groups are found in the scene by their names).
        comp("AreaSpawner"),
        comp("Manager")],
        [obj("AttackPoint", position=[0, 1.0, 0.85]), roll_button],
        tag="Player", layer="Player")
    write(TEMPLATES, HERO_COMBAT, doc,
          "The combat part of a hero object: controller, motor, status, attacks, input, roll button. The hero's "
          "model is added where the template is used.")

# ---------------------------------------------------------------------------------------------------
# The gameplay scene's enemies
# ---------------------------------------------------------------------------------------------------

def strength(g, r):
    """The components' values of an enemy of kind g in a mission of rank r."""
    f = ranked(g, r)
    return [comp("StatusC", maxHealth=f["health"], health=f["health"], atk=f["atk"], **{"def": f["defence"]}),
            comp("AIsetC", speed=f["speed"], attackCast=f["cast"], attackDelay=f["delay"], ringPlaces=f["places"])]


def scene():
    objects = []
    for group, people in list(PLACEMENT.items()) + [("FreeQuestEnemies", FREE_ROAM)]:
        if not people:
            continue
        r = RANK[mission_of(group)]
        children = [dict({"template": kind, "name": kind.replace("Roaming", ""),
                          "transform": {"position": pos, "rotation": [0, rot, 0]}},
                         **({} if kind.startswith("Roaming") else {"components": strength(GANGS[kind], r)}))
                    for kind, pos, rot in people]
        objects.append(obj(group.replace("Enemies", "Gang"), [comp("EnemyGroupC", group=group)], children))
    # The player stand-in scripts and the demo switch on; it sleeps otherwise.
    objects.append(obj("HeroBot", [{"type": "HeroBotC", "enabled": False}], active=False))
    write(SCENES, SCENE_NAME, {"objects": objects},
          "The street enemies of every mission, each gang joining its mission's enemy group at load.")


def main():
    global OUT
    OUT = vzcontent.out_dir(__doc__)
    effects()
    damage_objects()
    for n, g in GANGS.items():
        enemy(n, g)
    hero_combat()
    scene()


if __name__ == "__main__":
    main()
