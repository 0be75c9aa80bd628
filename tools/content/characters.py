#!/usr/bin/env python3
"""Writes the gameplay scene's characters part and the hero's templates.

    python3 tools/content/characters.py [--out DIR]        (DIR defaults to the repository's content/)

scenes/MainScene.characters.json: the hero (three characters told apart by colour and outfit,
head items and the five gadgets on its joints), the follow camera rig with the day and night cameras,
the minimap camera with its markers, the hero's health bars, the day and night lighting groups, and
the hero's companions at home (the mate, the child, the two children a mission brings and the mate the
mission controller keeps hidden).
templates/HeroDeathBody.json and Footprint.json: the hero's death body and one footprint.
The output is committed; run this again after changing the recipe (tools/content/generate.py runs every
generator). The same recipe gives the same files.
"""
import functools

from vzcontent import JOINTS, KERB, SKIN, canvas, rect
import city
import enemies
import vzcontent

SCENE_PART = "MainScene.characters.json"
DEATH_BODY = "HeroDeathBody"  # templates/HeroDeathBody.json
FOOTPRINT = "Footprint"  # templates/Footprint.json

HERO = "Hero"
MODEL = HERO + "/Model"
CAMERA_RIG = "CameraRig"
MAIN_CAMERA = CAMERA_RIG + "/Pivot/CameraMount/MainCamera"
MINIMAP_CAMERA = "MinimapCamera"
MAP_ARROW = "MapArrow"
# The colour far things fade into, by day and by night (the fog and the sky at the horizon).
DAY_HAZE = "#C7D9ED"
NIGHT_HAZE = "#0F1530"
# Above the roofs the fog moves out with the camera's height (metres per metre), so the flying form sees
# the city below; in the street it stays where it is.
FOG_RISE = {"fogRise": 2.5, "fogRiseAbove": 20}
HEALTH_BARS = "HeroBars"
HERO_START = (0, 0, -20)
GUIDE_ARROW = "GuideArrow"  # the mission controller's arrow entry: Hero/GuideArrow
# The home pop-up of the tutorial part (tutorial.py, home_popup(); that part names this one's people).
HOME_POPUP = "HomePopUpCanvas/HomePopUp"

# This part keeps four decimals.
ND = 4
mesh = functools.partial(vzcontent.mesh, nd=ND)
obj = functools.partial(vzcontent.obj, nd=ND)


def r(v):
    return vzcontent.r(v, ND)


def vec(*v):
    return vzcontent.vec(*v, nd=ND)


# The three hero characters: body colour, limb and head size, and the outfit pieces on the chest.
CHARACTERS = [
    # RuzurOvo: the black stickman with a red cape and chest emblem.
    {"name": "Character0", "color": "#0F0F12", "limb": 0.065, "head": 0.16,
     "pieces": [("Cape", "Box", (0.34, 0.62, 0.03), (0, -0.2, -0.09), (8, 0, 0), "#D62E2E"),
                ("Emblem", "Sphere", (0.12, 0.12, 0.03), (0, 0.02, 0.07), (0, 0, 0), "#FFD24A")]},
    # The blue runner: navy body, yellow scarf and shoulder pads.
    {"name": "Character1", "color": "#1C2D5A", "limb": 0.07, "head": 0.165,
     "pieces": [("Scarf", "Cylinder", (0.22, 0.06, 0.2), (0, 0.1, 0), (0, 0, 0), "#FFC21A"),
                ("PadL", "Sphere", (0.13, 0.09, 0.13), (0.18, 0.09, 0), (0, 0, 0), "#FFC21A"),
                ("PadR", "Sphere", (0.13, 0.09, 0.13), (-0.18, 0.09, 0), (0, 0, 0), "#FFC21A")]},
    # The green brawler: olive body, orange vest and a backpack.
    {"name": "Character2", "color": "#2E4A2A", "limb": 0.075, "head": 0.17,
     "pieces": [("Vest", "Box", (0.3, 0.3, 0.16), (0, -0.08, 0), (0, 0, 0), "#F07A1F"),
                ("Pack", "Box", (0.24, 0.28, 0.12), (0, -0.06, -0.14), (0, 0, 0), "#5E4A35")]},
]

# Head items in the loadout order, on the head joint.
HEAD_ITEMS = [
    # The cap sits on the crown of the head (its centre is 0.12 up the head joint), the peak above the eyes.
    ("Cap", [("Crown", "Sphere", (0.35, 0.22, 0.35), (0, 0.2, 0), (0, 0, 0), "#D62E2E"),
             ("Peak", "Box", (0.24, 0.03, 0.16), (0, 0.17, 0.19), (0, 0, 0), "#D62E2E")]),
    ("Helmet", [("Shell", "Sphere", (0.4, 0.34, 0.4), (0, 0.06, 0), (0, 0, 0), "#E8E8EE"),
                ("Visor", "Box", (0.26, 0.08, 0.04), (0, 0.02, 0.18), (0, 0, 0), "#3A8FE0")]),
    ("Mask", [("Band", "Cylinder", (0.35, 0.07, 0.35), (0, 0.02, 0), (0, 0, 0), "#1C1C1C"),
              ("EyeL", "Sphere", (0.07, 0.05, 0.03), (0.06, 0.03, 0.17), (0, 0, 0), "#FFFFFF"),
              ("EyeR", "Sphere", (0.07, 0.05, 0.03), (-0.06, 0.03, 0.17), (0, 0, 0), "#FFFFFF")]),
]

# The five gadgets in the loadout order (shield, claws, hammer, web, sword), bright, in the right hand.
GADGETS = [
    ("Shield", [("Disc", "Cylinder", (0.5, 0.04, 0.5), (0, -0.05, 0.06), (90, 0, 0), "#2E8CFF"),
                ("Star", "Sphere", (0.14, 0.14, 0.04), (0, -0.05, 0.09), (0, 0, 0), "#FFFFFF")]),
    ("Claws", [("Blade1", "Box", (0.02, 0.3, 0.03), (0.05, -0.18, 0.04), (0, 0, 0), "#DDE5F0"),
               ("Blade2", "Box", (0.02, 0.32, 0.03), (0, -0.19, 0.04), (0, 0, 0), "#DDE5F0"),
               ("Blade3", "Box", (0.02, 0.3, 0.03), (-0.05, -0.18, 0.04), (0, 0, 0), "#DDE5F0")]),
    ("Hammer", [("Handle", "Cylinder", (0.05, 0.5, 0.05), (0, -0.12, 0), (0, 0, 0), "#8C613D"),
                ("Head", "Box", (0.3, 0.16, 0.16), (0, -0.38, 0), (0, 0, 0), "#FF8C1A")]),
    ("Web", [("Spinner", "Cylinder", (0.12, 0.1, 0.12), (0, -0.02, 0), (0, 0, 0), "#F2F2FF"),
             ("Strand", "Cylinder", (0.02, 0.5, 0.02), (0, -0.3, 0.05), (20, 0, 0), "#F2F2FF")]),
    ("Sword", [("Grip", "Cylinder", (0.04, 0.14, 0.04), (0, -0.02, 0), (0, 0, 0), "#4A3A2A"),
               ("Guard", "Box", (0.18, 0.03, 0.04), (0, -0.1, 0), (0, 0, 0), "#FFD24A"),
               ("Blade", "Box", (0.06, 0.7, 0.015), (0, -0.46, 0), (0, 0, 0), "#33F2F2")]),
]

# Minimap markers the character status hands out to enemies ("<Name>Mark"), enough for any mission.
MARKS = [("Thug", 8, "#F23B3B", 0.06), ("DrugDealer", 6, "#B04AE8", 0.06), ("Mafia", 5, "#F2A01A", 0.06),
         ("CorruptCop", 4, "#2E7BF2", 0.06), ("MafiaBoss", 1, "#FFD700", 0.09)]


def pieces(parts):
    return [obj(n, pos, [mesh(shape, size, color)], rot=rot) for n, shape, size, pos, rot, color in parts]


def joint_paths(model_path):
    """The path of each joint below the model, in the renderer's joint order."""
    paths = {}
    for name, parent, _ in JOINTS:
        paths[name] = (paths[parent] + "/" if parent else model_path + "/") + name
    return [paths[n] for n, _, _ in JOINTS]


def rig_nodes():
    """The stickman rig's joint objects by name, each under its parent joint."""
    nodes = {}
    for joint, parent, offset in JOINTS:
        nodes[joint] = obj(joint, offset)
        nodes[joint]["children"] = []
    for joint, parent, _ in JOINTS:
        if parent:
            nodes[parent]["children"].append(nodes[joint])
    return nodes


def model(model_path, components, body_components=True):
    """The animated stickman: the joint tree, the three character bodies on the chest (each drawn by a
    StickmanRenderer over the shared joints), head items on the head and gadgets in the right hand."""
    paths = joint_paths(model_path)
    nodes = rig_nodes()
    # Until the holder dresses the hero at start, the first character, head item and gadget show.
    for n, c in enumerate(CHARACTERS):
        comps = [{"type": "StickmanRenderer", "fields": {"color": c["color"], "limbRadius": c["limb"],
                                                         "headRadius": c["head"], "joints": paths}}]
        nodes["Chest"]["children"].append(obj(c["name"], components=comps, children=pieces(c["pieces"]),
                                              active=n == 0))
    nodes["Head"]["children"].append(obj("HeadItems", children=[obj(n, children=pieces(p), active=i == 0)
                                                                for i, (n, p) in enumerate(HEAD_ITEMS)]))
    nodes["Hand.R"]["children"].append(obj("Gadgets", children=[obj(n, children=pieces(p), active=i == 0)
                                                              for i, (n, p) in enumerate(GADGETS)]))
    for n in nodes.values():
        if not n["children"]:
            del n["children"]
    return obj(model_path.split("/")[-1], components=components, children=[nodes["Hips"]])


def lists(model_path):
    chest = joint_paths(model_path)[2]
    head = joint_paths(model_path)[4]
    hand = joint_paths(model_path)[10]
    return ([chest + "/" + c["name"] for c in CHARACTERS],
            [head + "/HeadItems/" + n for n, _ in HEAD_ITEMS],
            [hand + "/Gadgets/" + n for n, _ in GADGETS])


# ---------------------------------------------------------------------------------------------------
# The hero
# ---------------------------------------------------------------------------------------------------
def hero():
    model_path = MODEL
    model_comps = [
        {"type": "Skeleton"},
        {"type": "Animator", "fields": {"controller": "hero"}},
        # The walk and run clips call drawFootprint on the model: prints and steps.
        {"type": "FootprintSystem", "fields": {"footprint": {"template": FOOTPRINT}, "players": [HERO]}},
        {"type": "Footsteps"},
    ]
    bars = HEALTH_BARS + "/Panel/"
    own = [
        {"type": "NewHealthBarC", "fields": {"health": bars + "Health/Fill", "power": bars + "Power/Fill",
                                             "stamina": bars + "Stamina/Fill", "player": HERO}},
    ]
    hero_model = model(model_path, model_comps)
    power_comps, power_kids = powers(hero_model, model_path)
    children = [hero_model, guide_arrow()] + power_kids
    # The hero's combat part is its own template (enemies.py); this scene adds the body, bars and markers.
    links = [
        {"type": "PlayerAnimationC", "fields": {"animator": model_path}},
        {"type": "StatusC", "fields": {"player": model_path, "mainModel": model_path,
                                       "playerAnimator": model_path, "deathBody": {"template": DEATH_BODY}}},
        {"type": "AttackTriggerC", "fields": {"mainModel": model_path, "Maincam": MAIN_CAMERA}},
        {"type": "PlayerInputControllerC", "fields": {"mainModel": model_path, "HomePopUp": HOME_POPUP}},
    ]
    return {"template": enemies.HERO_COMBAT, "name": HERO, "tag": "Player", "layer": "Player",
            "transform": {"position": vec(*HERO_START)}, "components": links + own + power_comps,
            "children": children}


def powers(hero_model, model_path):
    """The hero's gadget powers (switched off; the loadout's choice switches one on), the furious attack
    with its action camera, the gadget holder and the rope's origin in the left hand. Their buttons,
    templates and the rope controller are in MainScene.powers.json (tools/content/loadout.py)."""
    paths = joint_paths(model_path)
    gadgets = paths[10] + "/Gadgets"
    def node(tree, name):
        if tree.get("name") == name:
            return tree
        for c in tree.get("children", []):
            found = node(c, name)
            if found:
                return found
        return None
    holder = node(hero_model, "Gadgets")
    holder["components"] = [{"type": "ItemManager", "fields": {n.lower(): gadgets + "/" + n for n, _ in GADGETS}}]
    line = {"type": "LineRenderer", "fields": {"width": 0.13, "color": "#FF5A1F"}}
    node(hero_model, "Hand.L").setdefault("children", []).append(
        obj("RopePoint", children=[obj("RopeLine", components=[line], active=False)]))
    special = "PowersCanvas/SpecialButton"
    shot = {"webSound": "web_shot", "fireRate": 1}
    comps = [
        {"type": "PlayerAbilities", "fields": {"playerItems": [gadgets], "weaponImages": ["hammer", "shield", "web", "sword"],
                                               "specialSkillBtn": special + "/Icon", "sound_touch": "sfx_click"}},
        {"type": "SimpleExplosion", "fields": {"power": 600, "deathEffect": {"template": "ShockDust"},
                                               "effectSound": "explosion"}},
        {"type": "ThorPower", "enabled": False, "fields": {
            "particlePoint": HERO, "particle": {"template": "HammerQuake"},
            "thunderParticle": {"template": "ThunderStrike"}, "powerAnim": "kick", "controls": "ControlsCanvas",
            "audio1": "hammer_smash"}},
        {"type": "SheildThrowPower", "enabled": False, "fields": {"shieldPrefab": {"template": "ShieldShot"},
                                                                  "shieldSound": "shield_throw"}},
        {"type": "SpiderPower", "enabled": False, "fields": dict(shot, webPrefab={"template": "WebShot"})},
        {"type": "swordattck", "enabled": False, "fields": dict(shot, specialbutton=special, webSound="sword_slash",
                                                                webPrefab={"template": "SwordWave"})},
        {"type": "FuriousAttack", "fields": {"mainModel": model_path, "players": [HERO],
                                             "biteImage": "PowersCanvas/BiteImage"}},
    ]
    cam = obj("ActionCamera", (3.4, 2.6, -5.0), [{"type": "Camera", "fields": {"fieldOfView": 31, "depth": 2,
                                                                               "nearClipPlane": 0.2, "farClipPlane": 400,
                                                                               "cullingMask": -8193}}],
              rot=(16, -34, 0), active=False)
    return comps, [cam]


def guide_arrow():
    """The mission's guidance arrow: a long flat arrow on the ground from the hero's feet, turned towards
    the goal by its arrow component (so it sweeps round the hero); hidden until the mission controller
    shows it. Seen from the follow camera behind the hero it reads as an arrow wherever the goal is, and
    reaches past the hero's body when the goal lies straight ahead (one floating over the head was seen
    end-on then, as a ball in the middle of the screen). The head lies beyond the ground the hero's body
    hides from the camera, so with the goal ahead it shows over his head and not as barbs at his shoulders.
    Off the map's layers, so only the hero camera draws it."""
    look = dict(unlit=True, castShadows=False, receiveShadows=False)
    return obj(GUIDE_ARROW, (0, 0.2, 0), [{"type": "arrow"}], [
        obj("Shaft", (0, 0, 6.3), [mesh("Box", (0.24, 0.05, 9.6), "#FFD21F", emissive="#7A5A00", **look)],
            layer="TransparentFX"),
        obj("Head", (0, 0, 11.55), [mesh("Cone", (0.9, 0.9, 0.06), "#FFB000", emissive="#7A4A00", **look)],
            rot=(90, 0, 0), layer="TransparentFX"),
    ], layer="TransparentFX", active=False)


def death_body():
    comps = [{"type": "Skeleton"}, {"type": "Animation", "fields": {"clip": "death", "clips": ["death"]}}]
    m = model("Model", comps)
    outfits, heads, gadgets = lists("Model")
    return obj(DEATH_BODY, components=[
        {"type": "PlayerDeath", "fields": {"models": outfits, "HeadObjects": heads, "Weapons": gadgets}},
        # One model per playable hero object: the scene has the one, dressed by PlayerDeath above.
        {"type": "PlayerDeathModel", "fields": {"models": ["Model"]}},
        {"type": "DestroyObjectC", "fields": {"duration": 30}}], children=[m])


def footprint():
    return obj(FOOTPRINT, components=[{"type": "DestroyObjectC", "fields": {"duration": 4}}], children=[
        obj("Print", (0, 0.02, 0), [mesh("Cylinder", (0.16, 0.01, 0.3), "#2A2A2E", alpha=0.35, castShadows=False)])])


# ---------------------------------------------------------------------------------------------------
# Companions
# ---------------------------------------------------------------------------------------------------

# The companion AI moves at a set pace while the clips play at theirs: these are the paces the hero's
# walk (a 0.76 m stance in 0.5 s) and run (0.93 m in 0.2 s) cycles cover at full size, so the feet do
# not slide. A smaller body takes shorter steps.
WALK_PACE, RUN_PACE = 1.5, 4.6

# The home's people, on the sidewalk north of the door (ahead of a hero coming to it, not between it and
# the camera), dressed apart from the three heroes (black, navy, olive) and the gangs (orange,
# green, blue, grey, purple): name, where they stand by the home's door, facing, size, body colour,
# limb and head radius, outfit pieces (joint, shape, size, offset, rotation, colour), map colour, what
# they do (follow: the home pop-up calls them; hidden: a mission shows them).
COMPANIONS = [
    # The hero's partner: rose with a white dress and brown hair tied back.
    {"name": "Mate", "pos": (7.4, KERB, -23.0), "yaw": -60, "scale": 1.0, "color": "#E0588F",
     "limb": 0.06, "head": 0.155, "map": "#FF7EB3", "follow": True, "hidden": False,
     "pieces": [("Hips", "Dress", "Cone", (0.62, 0.55, 0.5), (0, -0.2, 0), (0, 0, 0), "#FFFFFF"),
                ("Chest", "Top", "Box", (0.3, 0.32, 0.17), (0, -0.05, 0), (0, 0, 0), "#FFFFFF"),
                ("Head", "Hair", "Sphere", (0.35, 0.33, 0.34), (0, 0.15, -0.045), (0, 0, 0), "#4A2A1A"),
                ("Head", "Tail", "Sphere", (0.13, 0.22, 0.13), (0, 0.08, -0.2), (20, 0, 0), "#4A2A1A")]},
    # Their child: small, sky blue, in a red cap.
    {"name": "Child", "pos": (6.6, KERB, -21.9), "yaw": -80, "scale": 0.68, "color": "#3FB6E8",
     "limb": 0.05, "head": 0.15, "map": "#7FD8FF", "follow": True, "hidden": False,
     "pieces": [("Head", "Cap", "Sphere", (0.48, 0.3, 0.48), (0, 0.2, 0), (0, 0, 0), "#E23B3B"),
                ("Head", "Peak", "Box", (0.3, 0.04, 0.22), (0, 0.16, 0.24), (0, 0, 0), "#E23B3B"),
                ("Chest", "Shirt", "Box", (0.34, 0.34, 0.2), (0, -0.06, 0), (0, 0, 0), "#FFFFFF")]},
    # The children a mission brings home: hidden until the hero's sleep of that mission shows one.
    {"name": "Child1", "pos": (7.8, KERB, -20.9), "yaw": -110, "scale": 0.62, "color": "#F2C230",
     "limb": 0.048, "head": 0.145, "map": "#FFE27A", "follow": True, "hidden": True,
     "pieces": [("Head", "BunL", "Sphere", (0.16, 0.16, 0.16), (0.2, 0.2, -0.04), (0, 0, 0), "#6B3A1E"),
                ("Head", "BunR", "Sphere", (0.16, 0.16, 0.16), (-0.2, 0.2, -0.04), (0, 0, 0), "#6B3A1E"),
                ("Hips", "Skirt", "Cone", (0.5, 0.36, 0.42), (0, -0.12, 0), (0, 0, 0), "#E23B3B")]},
    {"name": "Child2", "pos": (6.7, KERB, -20.2), "yaw": -110, "scale": 0.62, "color": "#9B7BE0",
     "limb": 0.048, "head": 0.145, "map": "#C9B5FF", "follow": True, "hidden": True,
     "pieces": [("Head", "Beanie", "Sphere", (0.46, 0.28, 0.46), (0, 0.22, 0), (0, 0, 0), "#53B86A"),
                ("Chest", "Pack", "Box", (0.26, 0.3, 0.14), (0, -0.06, -0.16), (0, 0, 0), "#F2B33D")]},
]
MATE, CHILD, CHILD1, CHILD2 = (c["name"] for c in COMPANIONS)
# The mission controller hides its "mate" when a mission starts; the mate the home pop-up calls must
# stay, so the controller gets its own figure: dressed as the mate, indoors until a mission shows it.
MISSION_MATE = "MissionMate"


def stickman(name, color, limb, head, parts, scale, components=()):
    """A stickman body: the shared rig under a model drawn by a StickmanRenderer, outfit pieces on its
    joints, animated by the hero's controller (idle, walk and run from "speed" and "run")."""
    nodes = rig_nodes()
    for joint, piece, shape, size, pos, rot, c in parts:
        nodes[joint]["children"].append(obj(piece, pos, [mesh(shape, size, c)], rot=rot))
    for n in nodes.values():
        if not n["children"]:
            del n["children"]
    comps = [{"type": "Skeleton"}, {"type": "Animator", "fields": {"controller": "hero"}},
             {"type": "StickmanRenderer", "fields": {"color": color, "limbRadius": limb, "headRadius": head}}]
    comps += list(components)
    return obj(name, components=comps, children=[nodes["Hips"]], scale=(scale,) * 3 if scale != 1 else None)


def companion(c, name=None, ai=True):
    name = name or c["name"]
    s = c["scale"]
    comps = []
    if ai:
        comps.append({"type": "CharacterController", "fields": {"radius": r(0.3 * s), "height": r(1.75 * s),
                                                                "center": vec(0, 0.875 * s + SKIN, 0),
                                                                "stepOffset": r(0.35 * s + 0.05)}})
        comps.append({"type": "AIfriendC", "fields": {
            "master": HERO, "allowFollowing": False, "animator": name + "/Model",
            "walkSpeed": r(WALK_PACE * s), "runSpeed": r(RUN_PACE * s),
            # Small steps: keep closer, run sooner, and catch up sooner when left behind in the city.
            "followDistance": r(2.2 + 1.2 * s), "stopDistance": r(1.4 + 0.8 * s), "runDistance": 5.0,
            "teleportDistance": 35}})
        comps.append({"type": "MinimapItem", "fields": {"color": c["map"], "size": 0.04}})
    # The walk and run clips call drawFootprint on the model: the companion leaves its own prints.
    prints = [{"type": "FootprintSystem", "fields": {"footprint": {"template": FOOTPRINT}, "players": [name]}},
              # Softer than the hero's, and only near the camera.
              {"type": "Footsteps", "fields": {"walkVolume": 0.15, "runVolume": 0.2, "hearingDistance": 20}}]
    return obj(name, c["pos"], comps, [stickman("Model", c["color"], c["limb"], c["head"], c["pieces"], s,
                                                prints if ai else ())],
               rot=(0, c["yaw"], 0), layer="Ally", active=not c["hidden"])


def companions():
    out = [companion(c) for c in COMPANIONS]
    # Nothing walks it, so it needs no controller.
    mate = dict(COMPANIONS[0], pos=(12.0, KERB, -26.0), yaw=-90, hidden=True)
    out.append(companion(mate, MISSION_MATE, ai=False))
    return out


# ---------------------------------------------------------------------------------------------------
# Cameras
# ---------------------------------------------------------------------------------------------------
def camera_rig():
    main_mask = vzcontent.all_layers_but("Minimap")  # everything but the map's icons
    cam = {"type": "Camera", "fields": {"fieldOfView": 58, "nearClipPlane": 0.2, "farClipPlane": 600,
                                        "cullingMask": main_mask}}
    night = {"type": "Camera", "fields": {"fieldOfView": 58, "nearClipPlane": 0.2, "farClipPlane": 600,
                                          "cullingMask": main_mask, "clearFlags": "SolidColor",
                                          "backgroundColor": NIGHT_HAZE}}
    return obj(CAMERA_RIG, HERO_START, [
        {"type": "FollowCameraC", "fields": {"target": HERO, "pivot": "CameraRig/Pivot",
                                             "cameraTransform": "CameraRig/Pivot/CameraMount",
                                             "drag": "CameraRig"}},
        {"type": "CameraDragC", "fields": {"receiver": "CameraRig/Pivot"}},
    ], [obj("Pivot", components=[
        {"type": "TPSCameraC", "fields": {"target": HERO, "minY": -70, "maxY": 70, "minx": -12, "maxx": 40,
                                          "euler": [14, 0, 0]}}],
        rot=(14, 0, 0), children=[obj("CameraMount", (0, 0, -6.5), children=[
            obj("MainCamera", components=[cam, {"type": "AudioListener"}], tag="MainCamera"),
            # Its own listener: the day camera's goes off with it at night.
            obj("NightCamera", components=[night, {"type": "AudioListener"}], tag="MainCamera", active=False)])])])


def map_arrow():
    """The player's arrow on the map. Not a child of the hero: the map places it over whatever form the
    player is in (the hero hides while flying or driving). Every part on the map's layer (layers are not
    inherited): the play cameras never see it."""
    return obj(MAP_ARROW, (HERO_START[0], 8, HERO_START[2]), children=[
        obj("Ring", components=[mesh("Cylinder", (0.2, 0.01, 0.2), "#FFFFFF", unlit=True, castShadows=False,
                                     receiveShadows=False)], layer="Minimap"),
        obj("Pointer", (0, 0.02, 0), [mesh("Cone", (0.11, 0.18, 0.02), "#2EA8FF", unlit=True, castShadows=False,
                                           receiveShadows=False)], rot=(90, 0, 0), layer="Minimap"),
    ], layer="Minimap")


def minimap():
    # Seen from above, north up: ground, buildings, water, zones and the map layer's icons.
    mask = vzcontent.layer_mask("Default", "Water", "Building", "Ground", "Vehicle", "Minimap", "Trigger")
    return [map_arrow(),
        obj(MINIMAP_CAMERA, (HERO_START[0], 10, HERO_START[2]), [
            {"type": "Camera", "fields": {"orthographic": True, "orthographicSize": 40, "depth": 3,
                                          "nearClipPlane": -150, "farClipPlane": 200, "clearFlags": "SolidColor",
                                          "backgroundColor": "#1A2233", "cullingMask": mask, "shadows": False,
                                          "fog": False}},
            {"type": "Minimap", "fields": {"targets": [HERO], "minSize": 20, "maxSize": 61,
                                           "depthPlane": MINIMAP_CAMERA + "/DepthPlane",
                                           "playerCircle": MAP_ARROW,
                                           # The flying form's and the car's follow cameras (vehicles.py).
                                           "formCameras": ["RoboCamera", "DrivingCamera"]}},
        ], [obj("DepthPlane", (0, 0, 160), [mesh("Plane", (2.3, 1, 2.3), "#24304A", unlit=True, castShadows=False,
                                                  receiveShadows=False)], rot=(-90, 0, 0), layer="Minimap")],
            rot=(90, 0, 0), tag="MinimapCamera", layer="Minimap"),
        obj("MinimapToggle", components=[{"type": "MinimapOnOffC", "fields": {"minimapCam": MINIMAP_CAMERA}}]),
        obj("MinimapMarks", children=[
            obj(name + "Mark", components=[{"type": "MinimapItem", "fields": {"markSelf": False, "color": color,
                                                                              "size": size}}], tag="Mark")
            for name, count, color, size in MARKS for _ in range(count)]),
    ]


# ---------------------------------------------------------------------------------------------------
# Light, bars
# ---------------------------------------------------------------------------------------------------
def lamp_glows():
    """A glow over the head of each of the district's street lamps."""
    out = []
    for x, z in city.lamp_spots():
        out.append(obj("Glow", (x, 5.3, z), [mesh("Sphere", (2.4, 2.4, 2.4), "#FFD98A", additive=True,
                                                  unlit=True, alpha=0.35, castShadows=False)]))
    return out


def lighting():
    day = obj("DayLight", components=[
        {"type": "Light", "fields": {"color": "#FFF2DB", "intensity": 0.85, "shadowDistance": 45}},
        # The distance fog, the sky at the horizon and the sky below it are one colour: the far ground
        # and the ground's edge melt into the horizon.
        {"type": "Environment", "fields": {"fogColor": DAY_HAZE, "skyHorizon": DAY_HAZE, "skyGround": DAY_HAZE,
                                           **FOG_RISE}}],
        rot=(50, -35, 0))
    night = obj("NightLight", components=[
        {"type": "Light", "fields": {"color": "#8FA8FF", "intensity": 0.28, "shadowStrength": 0.5,
                                     "shadowDistance": 35}},
        {"type": "Environment", "fields": {"ambient": "#1A1F33", "hemiSky": "#26335C", "hemiGround": "#141414",
                                           "hemiIntensity": 0.45, "fogColor": NIGHT_HAZE, "fogStart": 40,
                                           "fogEnd": 200, "skyTop": "#050A1F", "skyHorizon": NIGHT_HAZE,
                                           "skyGround": NIGHT_HAZE, **FOG_RISE}}],
        children=[obj("StreetLights", children=lamp_glows())], rot=(60, 140, 0), active=False)
    cams = "CameraRig/Pivot/CameraMount/"
    cycle = obj("DayNightCycle", components=[
        {"type": "DayNight", "fields": {"Day": "DayLight", "Night": "NightLight",
                                        "Cams": [cams + "MainCamera"] * 3, "NightCam": cams + "NightCamera"}}])
    return [day, night, cycle]


def bar(name, y, color, icon):
    return obj(name, components=[rect((0, 1), (0, 1), (250, y), (330, 26)),
                                 {"type": "Image", "fields": {"sprite": "bar", "type": "Sliced",
                                                              "color": [0, 0, 0, 0.5], "raycastTarget": False}}],
               children=[obj("Fill", components=[rect((0, 0), (1, 1), (0, 0), (-6, -6)),
                                                 {"type": "Image", "fields": {"sprite": "bar", "color": color,
                                                                              "type": "Filled",
                                                                              "fillMethod": "Horizontal",
                                                                              "raycastTarget": False}}],
                             layer="UI"),
                         obj("Icon", components=[rect((0, 0.5), (0, 0.5), (-30, 0), (40, 40)),
                                                 {"type": "Image", "fields": {"sprite": icon, "color": [1, 1, 1, 1],
                                                                              "raycastTarget": False}}],
                             layer="UI")], layer="UI")


def health_bars():
    # Upper left, beside the coin panel (the target icons sit under it): health, power and stamina.
    return canvas(HEALTH_BARS, 2, [
        obj("Panel", components=[rect((0, 1), (0, 1), (600, -70), (420, 116)),
                                 {"type": "Image", "fields": {"sprite": "panel", "type": "Sliced",
                                                              "color": [0, 0, 0, 0.4], "raycastTarget": False}}],
            children=[bar("Health", -24, [0.9, 0.2, 0.22, 1], "heart"),
                      bar("Power", -58, [0.25, 0.6, 1.0, 1], "special"),
                      bar("Stamina", -92, [0.98, 0.78, 0.2, 1], "roll")], layer="UI")])


def main():
    out = vzcontent.out_dir(__doc__)

    def write(path, data, what):
        vzcontent.write(out, path, data, what, __file__)

    write("templates/" + FOOTPRINT + ".json", footprint(), "One footprint of the hero, fading after 4 s.")
    write("templates/" + DEATH_BODY + ".json", death_body(), "The hero's death body, dressed like the living hero.")
    objects = [hero(), camera_rig()] + minimap() + lighting() + [health_bars()] + companions()
    write("scenes/" + SCENE_PART, {"objects": objects},
          "The gameplay scene's hero, camera rig, minimap, health bars, day and night lighting and the "
          "hero's companions.")


if __name__ == "__main__":
    main()
