#!/usr/bin/env python3
"""Writes the loadout scene, the gameplay scene's powers part and the power moves' templates.

    python3 tools/content/loadout.py [--out DIR]     (DIR defaults to the repository's content/ folder)

Writes DIR/scenes/InAppPurchase.json, DIR/scenes/MainScene.powers.json and DIR/templates/<Power>.json.
The loadout's preview hero is built by the characters recipe's own model, so both look alike. Same input,
same bytes out.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
import characters  # noqa: E402
import vzcontent  # noqa: E402

SCENE_PART = "MainScene.powers.json"
POWERS_CANVAS = "PowersCanvas"  # characters.py names its buttons by this path (it cannot import this file)

WHITE = [1, 1, 1, 1]
SOFT = [0.86, 0.9, 0.97, 1]
GOLD = [1.0, 0.84, 0.3, 1.0]
NAVY = [0.07, 0.09, 0.16, 0.92]
DIM = [0, 0, 0, 0.6]
GREEN = [0.24, 0.72, 0.36, 1]
ORANGE = [0.96, 0.55, 0.16, 1]
GREY = [0.36, 0.4, 0.48, 1]
PURPLE = [0.62, 0.35, 0.95, 1]
BLUE = [0.22, 0.5, 0.92, 1]
TILE = [0.16, 0.2, 0.32, 0.95]
LOCKED = [0.04, 0.05, 0.09, 0.72]
LOCKED_BAND = [0.075, 0.092, 0.155, 1]  # the overlay over a tile, without its see-through

# The gadget table, in loadout order: name, picture, what unlocks it (display numbers).
GADGETS = [("Shield", "shield", ""), ("Claws", "claws", "MISSION 1"), ("Hammer", "hammer", "MISSION 3"),
           ("Web", "web", "MISSION 6"), ("Sword", "sword", "MISSION 8")]
HEADS = [("Cap", "cap", ""), ("Helmet", "helmet", "MISSION 4"), ("Mask", "mask", "MISSION 4")]
OUTFITS = [("Hero", "Character0", ""), ("Ninja", "Character1", "UNLOCK ALL")]
# The unlock pop-up's cards (picture, name, where to equip it), by the picture number the mission controller sends.
UNLOCK_PICTURES = [("helmet", "HELMET", "Tap HEAD to wear it"), ("mask", "MASK", "Tap HEAD to wear it"),
                   ("claws", "CLAWS", "Tap GADGET to equip them"), ("web", "WEB", "Tap GADGET to equip it"),
                   ("sword", "SWORD", "Tap GADGET to equip it"), ("hammer", "HAMMER", "Tap GADGET to equip it")]

HERO = characters.HERO
HAND_L = characters.joint_paths(characters.MODEL)[7]
PREVIEW = "Stage/Turntable/Player"


# ---------------------------------------------------------------------------------------------------
# Building blocks
# ---------------------------------------------------------------------------------------------------
def obj(name, components=(), children=(), active=True, layer=None, pos=None, rot=None, scale=None, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if not active:
        o["active"] = False
    t = {}
    if pos is not None:
        t["position"] = list(pos)
    if rot is not None:
        t["rotation"] = list(rot)
    if scale is not None:
        t["scale"] = list(scale)
    if t:
        o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def ui(name, components=(), children=(), active=True):
    return obj(name, components, children, active, layer="UI")


rect = vzcontent.rect
centred = vzcontent.centred
stretch = vzcontent.stretch


def image(sprite, color, sliced=True, raycast=None):
    f = {"sprite": sprite, "color": color}
    if sliced:
        f["type"] = "Sliced"
    if raycast is not None:
        f["raycastTarget"] = raycast
    return {"type": "Image", "fields": f}


def text(value, size=34, color=WHITE, align="MiddleCenter", bold=False):
    f = {"text": value, "fontSize": size, "color": color, "alignment": align, "shadowOffset": [0, -3]}
    if bold:
        f["bold"] = True
    return {"type": "Text", "fields": f}


def call(target, component, op, **arg):
    c = {"target": target, "component": component, "operation": op}
    c.update(arg)
    return c


def button(name, caption, color, calls, pos, size, icon=None, font=38, anchor=(0.5, 0.5)):
    kids = []
    if icon:
        kids.append(ui("Icon", [rect((0, 0.5), (0, 0.5), (size[1] * 0.55, 0), (size[1] * 0.6, size[1] * 0.6)),
                                image(icon, WHITE, sliced=False, raycast=False)]))
        kids.append(ui("Label", [rect((0, 0), (1, 1), (size[1] * 0.3, 0), (-size[1] * 0.6, 0)), text(caption, font, bold=True)]))
    else:
        kids.append(ui("Label", [stretch(), text(caption, font, bold=True)]))
    return ui(name, [rect(anchor, anchor, pos, size), image("button", color),
                     {"type": "Button", "fields": {"onClick": calls}}], kids)


def mesh(shape, size, color, centre=None, **extra):
    f = {"mesh": shape, "size": list(size), "color": color}
    if centre is not None:
        f["center"] = list(centre)
    f.update(extra)
    return {"type": "MeshRenderer", "fields": f}


def canvas(name, order, children, active=True, hud=False):
    # A HUD canvas lays its buttons out as the other HUD canvases do (the whole 1920x1080 layout at any
    # shape, clear of a cut-out): scaled on its own, the rope and gadget buttons drifted onto the others.
    f = {"sortingOrder": order}
    if hud:
        f.update({"fitReference": True, "safeArea": True})
    return ui(name, [{"type": "Canvas", "fields": f}, stretch()], children, active)


def dialog(name, title, size, children):
    box = ui("Box", [centred((0, 0), size), image("panel", NAVY)],
             [ui("Title", [rect((0, 1), (1, 1), (0, -70), (-60, 90)), text(title, 56, GOLD, bold=True)])] + children)
    return ui(name, [stretch(), image("", DIM, sliced=False)], [box], active=False)


def body(value, pos, size, font=36, name="Body"):
    return ui(name, [rect((0, 0.5), (1, 0.5), pos, size), text(value, font, SOFT)])


# ---------------------------------------------------------------------------------------------------
# The preview hero: the gameplay hero's model, with the loadout's accessories
# ---------------------------------------------------------------------------------------------------
def hero_model():
    return characters.model(PREVIEW + "/Model", [{"type": "Skeleton"}, {"type": "Animator", "fields": {"controller": "hero"}}])


def find(node, name):
    if node.get("name") == name:
        return node
    for c in node.get("children", []):
        r = find(c, name)
        if r:
            return r
    return None


def preview():
    model = hero_model()
    look = dict(castShadows=False)
    head = find(model, "Head")
    head.setdefault("children", []).append(obj("Accessories", children=[
        obj("glass", [mesh("Box", (0.3, 0.06, 0.03), "#1B1B22", (0, 0.02, 0.15), **look)], active=False),
        obj("Crown", [mesh("Cylinder", (0.2, 0.1, 0.2), "#FFD21F", (0, 0.2, 0), emissive="#7A5A00", **look)],
            active=False),
    ]))
    chest = find(model, "Chest")
    chest.setdefault("children", []).append(
        obj("Bag", [mesh("Box", (0.26, 0.3, 0.12), "#7A4A2A", (0, 0, -0.16), **look)], active=False))
    hand = find(model, "Hand.L")
    hand.setdefault("children", []).append(obj("HandItems", children=[
        obj("shield", [mesh("Cylinder", (0.34, 0.04, 0.34), "#2E86DE", (0, -0.05, 0), **look)], active=False),
        obj("sword", [mesh("Box", (0.04, 0.7, 0.02), "#D9E2EC", (0, -0.4, 0), **look)], active=False),
        obj("hammer", [mesh("Box", (0.16, 0.12, 0.12), "#8A8F99", (0, -0.3, 0), **look)], active=False),
        obj("map", [mesh("Box", (0.2, 0.26, 0.01), "#F2E2B8", (0, -0.1, 0.05), **look)], active=False),
        obj("knife", [mesh("Box", (0.02, 0.22, 0.01), "#C8D0DA", (0, -0.16, 0), **look)], active=False),
    ]))
    return obj("Player", children=[model])


# ---------------------------------------------------------------------------------------------------
# The loadout scene
# ---------------------------------------------------------------------------------------------------
def item_tile(kind, index, name, sprite, unlock_text, op, x, y, panel):
    """A choice button with its picture and, over it, the lock overlay saying what opens it."""
    lock = ui("Lock", [stretch(), image("panel", LOCKED, raycast=False)], [
        ui("Padlock", [centred((0, 18), (70, 70)), image("lock", WHITE, sliced=False, raycast=False)]),
        # An opaque band over the tile's own name: through the see-through overlay it read as a second,
        # garbled caption behind the unlock line.
        ui("Band", [rect((0, 0), (1, 0), (0, 25), (-12, 42)), image("panel", LOCKED_BAND, raycast=False)]),
        ui("Unlocks", [rect((0, 0), (1, 0), (0, 26), (0, 40)), text(unlock_text, 24, GOLD, bold=True)]),
    ])
    calls = [call("LoadoutScreen", "ChangeGadgets", op, int=index),
             call("LoadoutScreen", "ChangeGadgets", "Play_ButtonClickSound")]
    kids = [ui("Picture", [centred((0, 14), (110, 110)), image(sprite, WHITE, sliced=False, raycast=False)]),
            ui("Name", [rect((0, 0), (1, 0), (0, 24), (0, 40)), text(name.upper(), 24, SOFT, bold=True)])]
    if unlock_text:
        kids.append(lock)
    return ui(name, [centred((x, y), (180, 190)), image("panel", TILE), {"type": "Button", "fields": {"onClick": calls}}],
              kids), (panel + "/" + name + "/Lock") if unlock_text else None


def item_panel(name, title, entries, op, sprite_of, extra=()):
    P = "MainCanvas/" + name
    tiles, locks = [], []
    cols = 3
    for i, e in enumerate(entries):
        x = -200 + (i % cols) * 200
        y = 70 - (i // cols) * 210
        tile, lock = item_tile(name, i, e[0], sprite_of(e), e[2], op, x, y, P)
        tiles.append(tile)
        locks.append(lock)
    rows = (len(entries) + cols - 1) // cols
    height = 120 + rows * 210 + (110 if extra else 0)
    panel = ui(name, [rect((0, 0.5), (0, 0.5), (700, 40), (660, height)), image("panel", NAVY)],
               [ui("Title", [rect((0, 1), (1, 1), (0, -45), (0, 60)), text(title, 40, GOLD, bold=True)]),
                ui("Tiles", [rect((0.5, 1), (0.5, 1), (0, -235), (600, 10))], tiles)] + list(extra),
               active=False)
    # The tiles hang from the panel's top: paths go through "Tiles".
    locks = [l.replace(P + "/", P + "/Tiles/") if l else None for l in locks]
    return panel, locks


def loadout_scene():
    LS = "LoadoutScreen"
    G = "MainCanvas"
    gadget_panel, gadget_locks = item_panel("WeaponPanel", "GADGETS", GADGETS, "Weapon_Change", lambda e: e[1])
    extras = [ui("Extras", [rect((0.5, 0), (0.5, 0), (0, 70), (600, 90))], [
        button("Glasses", "GLASSES", GREY, [call(LS, "ChangeGadgets", "glasses")], (-200, 0), (190, 80), font=28),
        button("Bag", "BAG", GREY, [call(LS, "ChangeGadgets", "Bags")], (0, 0), (190, 80), font=28),
        button("Crown", "CROWN", GREY, [call(LS, "ChangeGadgets", "crown")], (200, 0), (190, 80), font=28),
    ])]
    head_panel, head_locks = item_panel("HeadPanel", "HEAD ITEMS", HEADS, "Head_Change", lambda e: e[1], extras)
    type_panel, type_locks = item_panel("PlayerTypePanel", "OUTFITS", OUTFITS, "Cloths_Change",
                                        lambda e: "star")
    cats = ui("Categories", [rect((0, 0.5), (0, 0.5), (190, 40), (300, 520))], [
        button("Head", "HEAD", BLUE, [call(LS, "ChangeGadgets", "HeadPanel_On"),
                                      call(LS, "ChangeGadgets", "Play_ButtonClickSound")], (0, 190), (290, 110), "cap", 32),
        button("Outfit", "OUTFIT", BLUE, [call(LS, "ChangeGadgets", "PlayerTypePanel_On"),
                                          call(LS, "ChangeGadgets", "Play_ButtonClickSound")], (0, 60), (290, 110), "star", 32),
        button("Gadget", "GADGET", PURPLE, [call(LS, "ChangeGadgets", "WeaponPanel_On"),
                                            call(LS, "ChangeGadgets", "Play_ButtonClickSound")], (0, -70), (290, 110), "hammer", 32),
        button("HowTo", "UNLOCKS", GREY, [call(LS, "ChangeGadgets", "showunlock")], (0, -200), (290, 100), "info", 28),
    ])
    coins = ui("Coins", [rect((0, 1), (0, 1), (190, -70), (330, 100)), image("panel", [0, 0, 0, 0.45])], [
        ui("Coin", [rect((0, 0.5), (0, 0.5), (55, 0), (76, 76)), image("coin", WHITE, sliced=False, raycast=False)]),
        ui("Score", [rect((0, 0), (1, 1), (40, 0), (-100, 0)), text("0", 52, GOLD, bold=True)]),
    ])
    title = ui("Title", [rect((0.5, 1), (0.5, 1), (0, -70), (900, 100)), text("CHOOSE YOUR GEAR", 64, WHITE, bold=True)])
    free = ui("FreeCoins", [rect((0, 0), (0, 0), (230, 250), (380, 120))], [
        button("CoinButton", "+100 FREE", ORANGE, [call(LS, "ChangeGadgets", "freeCoin"),
                                                   call(LS, "ChangeGadgets", "WatchFreeCoinVideo")],
               (0, 0), (380, 120), "video", 38),
        ui("Timer", [rect((0.5, 0), (0.5, 0), (0, -30), (380, 50)), text("", 32, GOLD, bold=True)], active=False),
    ])
    unlock_all = button("UnlockAll", "UNLOCK ALL  5000", GREEN, [call(LS, "ChangeGadgets", "unlockAllShop")],
                        (710, 250), (540, 120), "coin", 36, anchor=(0, 0))
    play = button("Play", "PLAY", GREEN, [call(LS, "ChangeGadgets", "playlevel")], (-230, 160), (360, 140), "play", 56,
                  anchor=(1, 0))
    shop = dialog("Shop", "NOT ENOUGH COINS", (900, 560), [
        body("Unlocking everything costs 5000 coins. Win missions and watch videos for free coins.", (0, 40),
             (-120, 200), 36),
        ui("Balance", [rect((0.5, 0.5), (0.5, 0.5), (0, -90), (400, 70))], [
            ui("Coin", [rect((0, 0.5), (0, 0.5), (60, 0), (60, 60)), image("coin", WHITE, sliced=False, raycast=False)]),
            ui("Score1", [rect((0, 0), (1, 1), (40, 0), (-100, 0)), text("0", 44, GOLD, bold=True)])]),
        button("OK", "OK", GREY, [call(LS, "ChangeGadgets", "hideShop")], (0, -200), (320, 100)),
    ])
    buy = dialog("BuyPopup", "UNLOCK EVERYTHING", (900, 560), [
        body("Every gadget, head item and outfit, now, for 5000 coins?", (0, 50), (-120, 200), 38),
        button("Yes", "UNLOCK", GREEN, [call(LS, "ChangeGadgets", "UnlockAll")], (170, -190), (300, 110), "coin", 36),
        button("No", "NOT NOW", GREY, [call(LS, "ChangeGadgets", "hideBuyPopup"),
                                       call(LS, "ChangeGadgets", "Play_ButtonClickSound")], (-170, -190), (300, 110)),
    ])
    info = dialog("UnlockInfo", "HOW TO UNLOCK", (1000, 700), [
        body("Claws: win mission 1.   Hammer: mission 3.\nWeb: mission 6.   Sword: mission 8.\n"
             "Helmet and mask: mission 4.\nOr unlock everything at once for 5000 coins.", (0, 20), (-100, 360), 36),
        button("Close", "CLOSE", GREY, [call(LS, "ChangeGadgets", "hideunlock")], (0, -260), (320, 100)),
    ])
    main = canvas(G, 1, [title, coins, cats, head_panel, type_panel, gadget_panel, free, unlock_all, play,
                         shop, buy, info])

    head_items = [PREVIEW + "/Model/Hips/Spine/Chest/Neck/Head/HeadItems/" + h[0] for h in HEADS]
    gadget_items = [PREVIEW + "/Model/Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R/Gadgets/" + g[0] for g in GADGETS]
    outfits = [PREVIEW + "/Model/Hips/Spine/Chest/Character%d" % i for i in range(3)]
    hand = PREVIEW + "/Model/Hips/Spine/Chest/UpperArm.L/LowerArm.L/Hand.L/HandItems/"
    screen = obj(LS, [
        {"type": "AudioSource", "fields": {"playOnAwake": False}},
        {"type": "ChangeGadgets", "fields": {
            "unlock": G + "/UnlockInfo", "sound_touch": "sfx_click",
            "glass": PREVIEW + "/Model/Hips/Spine/Chest/Neck/Head/Accessories/glass",
            "Bag": PREVIEW + "/Model/Hips/Spine/Chest/Bag",
            "Crown": PREVIEW + "/Model/Hips/Spine/Chest/Neck/Head/Accessories/Crown",
            "shield": hand + "shield", "sword": hand + "sword", "map": hand + "map", "knife": hand + "knife",
            "hammer": hand + "hammer",
            "coinstimer": G + "/FreeCoins/Timer", "CoinButton": G + "/FreeCoins/CoinButton",
            "ScoreTxt": G + "/Coins/Score", "score": G + "/Coins/Score", "score1": G + "/Shop/Box/Balance/Score1",
            "shop": G + "/Shop", "buyPopup": G + "/BuyPopup", "unlockAllbtn": G + "/UnlockAll",
            "MainCanvas": G, "Player": PREVIEW,
            "PlayerTypePanel": G + "/PlayerTypePanel", "HeadPanel": G + "/HeadPanel", "WeaponPanel": G + "/WeaponPanel",
            "PlayerTypeObjects": outfits[:2], "HeadObjects": head_items, "ClothesObjects": outfits,
            "WeaponsObjects": gadget_items,
            "Locked_PlayerTypeObjects": type_locks, "Locked_HeadObjects": head_locks,
            "Locked_WeaponsObjects": gadget_locks,
        }},
    ])
    stage = obj("Stage", [mesh("Cylinder", (2.6, 0.24, 2.6), "#3B4A6B", (0, -0.12, 0))], [
        obj("Rim", [mesh("Cylinder", (2.75, 0.1, 2.75), "#FFD21F", (0, -0.2, 0), emissive="#5A4200")]),
        obj("Turntable", [{"type": "ItemRotator", "fields": {"rotate": True, "offset": [0, 0, 0]}}], [preview()]),
    ], pos=(0, 0, 0))
    room = [
        obj("Floor", [mesh("Box", (40, 0.2, 40), "#2A3350", (0, -0.35, 0))]),
        obj("Backdrop", [mesh("Box", (40, 14, 0.4), "#4B5A85", (0, 6, 0))], pos=(0, 0, 7)),
    ]
    cam = obj("LoadoutCamera", [{"type": "Camera", "fields": {"fieldOfView": 40, "nearClipPlane": 0.2,
                                                              "farClipPlane": 100}},
                                {"type": "AudioListener"}], pos=(-2.1, 1.6, -7.4), rot=(5, 0, 0), tag="MainCamera")
    light = obj("Light", [{"type": "Light", "fields": {"color": "#FFF2DB", "intensity": 0.95, "shadowDistance": 20}},
                          {"type": "Environment", "fields": {"skyTop": "#1C2340", "skyHorizon": "#3A4670",
                                                             "fog": False}}],
                rot=(40, -30, 0))
    return {"objects": [cam, light] + room + [stage, screen, main, {"template": "UnlockPopup"},
                                               {"template": "MaxSDKManager"}]}


def unlock_popup():
    # Each picture comes with its own card (name and where to equip it), so a level already announced
    # shows nothing; the caption sits on top. The pop-up shows on the loadout screen (the mission's
    # progress step goes there), under its title and clear of the preview hero. It scales as the HUD
    # does, like every canvas of the gameplay scene, which holds it too.
    cards = [ui("Item%d" % i, [stretch(), image("panel", NAVY)], [
        ui("Picture", [rect((0, 0.5), (0, 0.5), (110, -8), (150, 150)), image(p, WHITE, sliced=False, raycast=False)]),
        ui("Name", [rect((0, 0.5), (1, 0.5), (95, -6), (-230, 60)), text(name, 52, WHITE, bold=True)]),
        ui("Hint", [rect((0, 0), (1, 0), (95, 38), (-230, 40)), text(hint, 28, SOFT)]),
    ], active=False) for i, (p, name, hint) in enumerate(UNLOCK_PICTURES)]
    # Its top, 175 units down, clears the title on a 4:3 tablet too, where this canvas fits the
    # reference's width and the loadout's fits its height.
    box = ui("Box", [rect((0.5, 1), (0.5, 1), (0, -270), (700, 190))], [
        ui("Items", [stretch()], cards),
        ui("Caption", [rect((0, 1), (1, 1), (95, -40), (-230, 50)), text("NEW ITEM UNLOCKED!", 36, GOLD, bold=True)],
           active=False),
    ])
    root = ui("UnlockPopup", [{"type": "Canvas", "fields": {"sortingOrder": 60, "fitReference": True, "safeArea": True}},
                              stretch(),
                              {"type": "ChangeGadgetsUnlock", "fields": {
                                  "MainCanvas": "UnlockPopup",
                                  "UnlockedText": "Box/Caption",
                                  "UnlockedObjects_Images": ["Box/Items/Item%d" % i
                                                             for i in range(len(UNLOCK_PICTURES))]}}], [box])
    return root


# ---------------------------------------------------------------------------------------------------
# The gameplay scene's powers part: special and rope buttons, aim, rope tutorial, the rope controller
# ---------------------------------------------------------------------------------------------------
def powers_part():
    P = POWERS_CANVAS
    # Above the bottom banner's band (the lowest 150 units, centred), like the other buttons.
    special = ui("SpecialButton", [rect((1, 0), (1, 0), (-700, 255), (150, 150)),
                                   image("button_circle", PURPLE, sliced=False),
                                   {"type": "TouchButton", "fields": {"buttonName": "Special"}}],
                 [ui("Icon", [stretch(30), image("shield", WHITE, sliced=False, raycast=False)])])
    rope = ui("RopeButton", [rect((1, 0), (1, 0), (-455, 590), (140, 140)), image("button_circle", BLUE, sliced=False),
                             {"type": "Button", "fields": {"pressedScale": 0.9,
                                                           "onClick": [call("RopeGenerator", "ropegenerator", "MoveRope")]}}],
              [ui("Icon", [stretch(30), image("rope", WHITE, sliced=False, raycast=False)])])
    ring = [0.2, 1, 0.55, 0.95]
    aim = ui("Aim", [rect((0.5, 0.7), (0.5, 0.7), (0, 0), (90, 90)), image("circle", [0.2, 1, 0.55, 0.35], sliced=False,
                                                                              raycast=False)], [
        ui("H", [centred((0, 0), (110, 6)), image("white", ring, sliced=False, raycast=False)]),
        ui("V", [centred((0, 0), (6, 110)), image("white", ring, sliced=False, raycast=False)]),
        ui("Dot", [centred((0, 0), (16, 16)), image("circle", [1, 1, 1, 1], sliced=False, raycast=False)]),
    ], active=False)
    rg = "RopeGenerator"
    pop1 = ui("PopUp1", [centred((0, 0), (900, 420)), image("panel", NAVY)], [
        ui("Title", [rect((0, 1), (1, 1), (0, -60), (0, 80)), text("ROPE", 54, GOLD, bold=True)]),
        body("Tap the rope button once: a cross shows where the rope will fly.", (0, 20), (-100, 150), 36),
        button("OK", "NEXT", GREEN, [call(rg, "ropegenerator", "tutorialpoint")], (0, -140), (300, 100)),
    ])
    pop2 = ui("PopUp2", [centred((0, 0), (900, 420)), image("panel", NAVY)], [
        ui("Title", [rect((0, 1), (1, 1), (0, -60), (0, 80)), text("ROPE", 54, GOLD, bold=True)]),
        body("Put the cross on a building and tap again: the rope pulls you up to it.", (0, 20), (-100, 150), 36),
        button("OK", "GOT IT", GREEN, [call(rg, "ropegenerator", "tutorial2")], (0, -140), (300, 100)),
    ], active=False)
    tutorial = ui("RopeTutorial", [stretch(), image("", [0, 0, 0, 0.35], sliced=False, raycast=False)], [pop1, pop2],
                  active=False)
    bite = ui("BiteImage", [centred((0, 120), (260, 260)), image("skull", [1, 0.3, 0.3, 0.9], sliced=False, raycast=False)],
              active=False)
    canvas_ = canvas(P, 4, [special, rope, aim, tutorial, bite], hud=True)
    rope_gen = obj(rg, [
        {"type": "AudioSource", "fields": {"playOnAwake": False}},
        {"type": "ropegenerator", "fields": {
            "sound_touch": "rope_throw", "tutorial": P + "/RopeTutorial", "tutorial_popUp": P + "/RopeTutorial/PopUp1",
            "tutorial_popUp1": P + "/RopeTutorial/PopUp2", "player": HERO, "rop_gen_point": HAND_L + "/RopePoint",
            "Aim": P + "/Aim"}},
    ])
    # Crates by the hero's first street corner: something for the hammer's shock wave to throw about.
    crates = obj("PowerCrates", children=[
        obj("ShockCrate%d" % (i + 1), [mesh("Box", (0.9, 0.9, 0.9), "#B07A45", windows=False),
                                  {"type": "BoxCollider", "fields": {"size": [0.9, 0.9, 0.9]}},
                                  {"type": "Rigidbody", "fields": {"mass": 1}}],
            pos=(x, 0.6, z), tag="Untagged")
        for i, (x, z) in enumerate([(3.2, -17.5), (-3.0, -18.0), (-3.5, -14.5)])])
    return {"objects": [canvas_, rope_gen, {"template": "UnlockPopup"}, crates]}


# ---------------------------------------------------------------------------------------------------
# Templates of the power moves
# ---------------------------------------------------------------------------------------------------
def shot(name, speed, life, radius, damage, color, emissive, shape, size, penetrate=False, flinch=True, spark="HitSpark",
         tilt=None):
    status = {"damage": damage[0], "damageMax": damage[1], "variance": 10, "shooterTag": "Player", "flinch": flinch,
              "Popup": {"template": "DamagePopup"}, "hitEffect": {"template": spark}}
    if penetrate:
        status["penetrate"] = True
    return obj(name, [
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": radius}},
        {"type": "BulletStatusC", "fields": status},
        {"type": "BulletShotC", "fields": {"Speed": speed, "duration": life}},
    ] + ([] if tilt else [mesh(shape, size, color, emissive=emissive, castShadows=False)]),
        # A disc flies tilted towards the camera behind the hero, so it reads as a disc, not a line.
        [obj("Look", [mesh(shape, size, color, emissive=emissive, castShadows=False)], rot=tilt)] if tilt else (),
        layer="Ignore Raycast")


def templates():
    out = {}
    out["ShieldShot"] = ("The thrown shield: flies ahead spinning, hitting every enemy on its way.",
                         shot("ShieldShot", 24, 0.7, 0.6, (30, 42), "#2E86DE", "#1C5FA8", "Cylinder", (0.8, 0.08, 0.8),
                              penetrate=True, tilt=(70, 0, 0)))
    out["WebShot"] = ("The web shot: a sticky ball that hits the first enemy it meets.",
                      shot("WebShot", 26, 1.0, 0.45, (20, 30), "#F4F7FB", "#8FA3BF", "Sphere", (0.5, 0.5, 0.5)))
    out["SwordWave"] = ("The sword's projectile: a thin blade of light.",
                        shot("SwordWave", 28, 0.8, 0.55, (26, 36), "#FFE45C", "#C9A800", "Box", (1.2, 0.12, 0.3),
                             penetrate=True))
    # The hammer strike's ground wave hurts every enemy around the hero for a moment.
    out["HammerQuake"] = ("The hammer's ground strike: a dust ring that hurts every enemy within 5 units.", obj(
        "HammerQuake", [
            {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
            {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 5.0}},
            {"type": "BulletStatusC", "fields": {"damage": 28, "damageMax": 36, "variance": 10, "shooterTag": "Player",
                                                 "flinch": True, "penetrate": True,
                                                 "Popup": {"template": "DamagePopup"}}},
            {"type": "DestroyObjectC", "fields": {"duration": 0.3}},
            {"type": "Effect", "fields": {"kind": "Dust", "lifetime": 0.9, "startSize": 1.0, "endSize": 5.5,
                                          "color": "#D9C7A8", "startAlpha": 0.9, "additive": False,
                                          "destroyAtEnd": False}},
        ], [obj("Ring", [{"type": "Effect", "fields": {"kind": "Sphere", "lifetime": 0.5, "startSize": 0.5,
                                                        "endSize": 5.0, "color": "#FFE9A8", "startAlpha": 0.55,
                                                        "destroyAtEnd": False}}], pos=(0, 0.2, 0))],
        layer="Ignore Raycast"))
    out["ThunderStrike"] = ("The hammer's lightning: bolts from the sky onto the strike point.", obj(
        "ThunderStrike", [{"type": "DestroyObjectC", "fields": {"duration": 1.0}}],
        [obj("Bolt%d" % i, [{"type": "Effect", "fields": {"kind": "Lightning", "lifetime": 0.6 + 0.1 * i,
                                                          "startSize": 2.2, "endSize": 2.8, "color": "#BFE3FF",
                                                          "rotation": 20 * i - 20, "destroyAtEnd": False}}],
             pos=(1.2 * (i - 1), 3.0, 0.4 * i)) for i in range(3)]
        + [obj("Flash", [{"type": "Effect", "fields": {"kind": "Soft", "lifetime": 0.35, "startSize": 1.5,
                                                       "endSize": 6.0, "color": "#DDF0FF", "destroyAtEnd": False}}],
               pos=(0, 1.0, 0))]))
    out["UnlockPopup"] = ("The unlock pop-up: one for the whole run, announcing each newly unlocked item.",
                          unlock_popup())
    out["ShockDust"] = ("The shock wave's own puff at the hero's feet.", obj(
        "ShockDust", [{"type": "Effect", "fields": {"kind": "Dust", "lifetime": 0.5, "startSize": 0.8, "endSize": 3.5,
                                                    "color": "#CDBFA5", "additive": False}}]))
    return out


# ---------------------------------------------------------------------------------------------------
def main():
    out = vzcontent.out_dir(__doc__)

    def write(path, data, what):
        vzcontent.write(out, path, data, what, __file__)

    write("scenes/InAppPurchase.json", loadout_scene(),
          "The loadout scene: the preview hero on a turning stage, head items, outfits and gadgets with their locks, "
          "coins, unlock everything, free coins, Play.")
    write("scenes/" + SCENE_PART, powers_part(),
          "The gameplay scene's powers: the special-skill and rope buttons, the aiming cross, the rope tutorial, "
          "the rope controller, the unlock pop-up and crates for the shock wave.")
    for name, (what, doc) in templates().items():
        write("templates/" + name + ".json", doc, what)


if __name__ == "__main__":
    main()
