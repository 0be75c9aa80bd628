#!/usr/bin/env python3
"""Writes the gameplay scene's tutorial part: the tutorial pages with their skip button, the notifier and
dialog box, the celebration camera and the objectives' scene objects (mission 8's meat points).

    python3 tools/missions-hud/tutorial.py        (from the repository root)
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENES = os.path.join(ROOT, "content", "scenes")
GM = "GameManager"

NAVY = [0.07, 0.09, 0.16, 0.93]
GOLD = [1.0, 0.84, 0.3, 1.0]
WHITE = [1, 1, 1, 1]
SOFT = [0.86, 0.9, 0.97, 1]
HINT = [0.62, 0.74, 0.95, 1]
GREEN = [0.24, 0.72, 0.36, 1]
GREY = [0.36, 0.4, 0.48, 1]
DOT = [1, 1, 1, 0.25]

# The pages, in order. The second page must stay the attack page: the hero's first attack turns it.
# (title, picture, picture colour, instruction, keyboard hint)
PAGES = [
    ("MOVE", "joystick_base", [0.22, 0.5, 0.92, 1],
     "Drag the joystick at the bottom left to walk the streets of Vadazu Zude. Push it all the way to run.",
     "Keyboard: W A S D or the arrow keys"),
    ("ATTACK", "attack", [1, 0.4, 0.3, 1],
     "Tap the red ATTACK button to punch. Keep tapping for a three-hit combo: the last blow knocks a thug "
     "back. Try it now!",
     "Keyboard: J or the left mouse button"),
    ("JUMP", "jump", [0.3, 0.65, 1, 1],
     "Tap the blue JUMP button to leap over cars, fences and thugs.",
     "Keyboard: Space"),
    ("SPECIAL POWER", "special", [0.62, 0.35, 0.95, 1],
     "The purple button starts your furious attack: time slows down and your gadget strikes the thugs "
     "around you. Hammer, shield, claws, web or sword, each hits in its own way.",
     "Keyboard: G"),
    ("ROLL", "roll", [0.24, 0.72, 0.36, 1],
     "Tap the green ROLL button to roll out of a punch's way: for half a second nothing can hit you. Every "
     "roll costs stamina, so time it well.",
     "Keyboard: Left Shift"),
    ("EAT", "meat", [0.96, 0.55, 0.16, 1],
     "Hurt in a fight? Walk up to food in the city and tap EAT five times to finish the meal and win back "
     "your health.",
     ""),
    ("YOUR MISSION", "star", [0.95, 0.72, 0.15, 1],
     "Every mission starts with a briefing. Your targets and how many are left show at the top left, and "
     "the arrow leads the way. Ready, RuzurOvo?",
     ""),
]

# The notifier tutorial's dialogs (shown only when "tutorialAccess" is "true").
DIALOGS = [
    "Welcome to Vadazu Zude, RuzurOvo! This is your health: don't let it run out.",
    "The minimap shows the streets around you and where the gangs are.",
    "Quest notifications appear here at the top of the screen.",
    "Use these controls to move, fight and jump.",
    "Tap the info button at any time to read your mission again.",
    "Finish missions to earn coins and unlock new gadgets.",
    "The info button is always here when you need it.",
    "You are ready. Let's restore the peace!",
]

# Mission 8's meat pick-up points on the district's streets (x, z).
MEAT_POINTS = [(0, 26), (52, 30), (52, -26), (-26, -52), (-52, 10)]


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=None):
    f = {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot is not None:
        f["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": f}


def centred(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def stretch(margin=0):
    return rect((0, 0), (1, 1), (0, 0), (-2 * margin, -2 * margin))


def image(sprite, color, sliced=True, raycast=None, **extra):
    f = {"sprite": sprite, "color": color}
    if sliced:
        f["type"] = "Sliced"
    if raycast is not None:
        f["raycastTarget"] = raycast
    f.update(extra)
    return {"type": "Image", "fields": f}


def text(value, size, color=WHITE, align="MiddleCenter", bold=False, shadow=True):
    f = {"text": value, "fontSize": size, "color": color, "alignment": align}
    if bold:
        f["bold"] = True
    if shadow:
        f["shadowOffset"] = [0, -3]
    return {"type": "Text", "fields": f}


def obj(name, components=(), children=(), active=True, layer="UI", **extra):
    o = {"name": name, "layer": layer}
    if not active:
        o["active"] = False
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def call(op, component, target=GM, **arg):
    c = {"target": target, "component": component, "operation": op}
    c.update(arg)
    return c


def click_sound():
    return call("Play_ButtonClickSound", "QuestManager")


def button(name, caption, color, calls, pos, size, icon=None):
    children = []
    if icon:
        children.append(obj("Icon", [rect((0, 0.5), (0, 0.5), (size[1] * 0.55, 0), (size[1] * 0.55, size[1] * 0.55)),
                                     image(icon, WHITE, sliced=False, raycast=False)]))
        children.append(obj("Label", [rect((0, 0), (1, 1), (size[1] * 0.3, 0), (-size[1] * 0.6, 0)),
                                      text(caption, 40, bold=True)]))
    else:
        children.append(obj("Label", [stretch(), text(caption, 40, bold=True)]))
    return obj(name, [centred(pos, size), image("button", color), {"type": "Button", "fields": {"onClick": calls}}],
               children)


# ---------------------------------------------------------------------------------------------------
# Tutorial pages
# ---------------------------------------------------------------------------------------------------
CARD = (1020, 600)
# Above and left of the screen's centre, clear of the jump and attack buttons at the bottom right.
CARD_X, CARD_Y = -100, 90
TEXT_X, TEXT_W = 165, 630  # the column right of the picture


def page(i, title, picture, colour, body, hint):
    last = i == len(PAGES) - 1
    dots = [obj("Dot%d" % k, [centred((-18 * (len(PAGES) - 1) + 36 * k, 0), (22, 22) if k == i else (16, 16)),
                              image("circle", GOLD if k == i else DOT, sliced=False, raycast=False)])
            for k in range(len(PAGES))]
    children = [
        obj("Step", [rect((0, 1), (0, 1), (200, -52), (320, 50)),
                     text("TUTORIAL  %d / %d" % (i + 1, len(PAGES)), 28, HINT, "MiddleLeft", shadow=False)]),
        obj("Glow", [rect((0, 0.5), (0, 0.5), (200, 10), (350, 350)), image("glow", colour[:3] + [0.55], sliced=False,
                                                                           raycast=False),
                     {"type": "ImageRotator", "fields": {"MoveDirectionSpeed": 25}}]),
        obj("Picture", [rect((0, 0.5), (0, 0.5), (200, 10), (250, 250)), image("button_circle", colour, sliced=False,
                                                                              raycast=False)],
            [obj("Icon", [stretch(54), image(picture, WHITE, sliced=False, raycast=False)])]),
        obj("Title", [centred((TEXT_X, 205), (TEXT_W, 90)), text(title, 62, GOLD, "MiddleLeft", bold=True)]),
        obj("Body", [centred((TEXT_X, 40), (TEXT_W, 230)), text(body, 34, SOFT, "UpperLeft")]),
        obj("Hint", [centred((TEXT_X, -112), (TEXT_W, 50)), text(hint, 28, HINT, "MiddleLeft", shadow=False)]),
        obj("Dots", [centred((-20, -225), (300, 30))], dots),
        button("Next", "PLAY" if last else "NEXT", GREEN, [click_sound(), call("tutorialOk", "Tutorials")],
               (320, -225), (320, 100), "play"),
    ]
    return obj("Page%d" % i, [centred((CARD_X, CARD_Y), CARD), image("panel", NAVY)], children, active=False)


def tutorial_canvas():
    pages = obj("TutorialPanel", [stretch()], [page(i, *p) for i, p in enumerate(PAGES)], active=False)
    # Beside the pages (not one of them), drawn over the card's lower left corner.
    skip = button("SkipButton", "SKIP", GREY, [click_sound(), call("Skip", "Tutorials")],
                  (CARD_X - 340, CARD_Y - 225), (240, 90))
    skip["active"] = False
    return obj("TutorialCanvas", [{"type": "Canvas", "fields": {"sortingOrder": 8}}, stretch()], [pages, skip])


# ---------------------------------------------------------------------------------------------------
# Notifier and dialog box
# ---------------------------------------------------------------------------------------------------
def notifier_canvas():
    open_keys = [{"time": 0, "scale": [0.2, 0.2, 1], "alpha": 0}, {"time": 0.3, "scale": [1, 1, 1], "alpha": 1}]
    close_keys = [{"time": 0, "scale": [1, 1, 1], "alpha": 1}, {"time": 0.3, "scale": [0.2, 0.2, 1], "alpha": 0}]
    notifier = obj("Notifier", [rect((0.5, 1), (0.5, 1), (0, -230), (900, 110)), image("panel", NAVY, raycast=False)], [
        obj("Text", [stretch(24), text("", 36, WHITE)]),
        obj("Anim", [stretch(), {"type": "UIAnimation", "fields": {"clips": [
            {"name": "Notifier_Open", "keys": open_keys, "animateAlpha": True, "wrap": "ClampForever"},
            {"name": "Notifier_Close", "keys": close_keys, "animateAlpha": True, "wrap": "ClampForever"}]}}]),
    ], active=False)
    box = obj("Box", [centred((0, 40), (1000, 460)), image("panel", NAVY)], [
        obj("Title", [rect((0, 1), (1, 1), (0, -65), (-60, 80)), text("NOTICE", 54, GOLD, bold=True)]),
        obj("Text", [centred((0, 20), (860, 220)), text("", 40, SOFT)]),
        button("Ok", "OK", GREEN, [click_sound(), call("closeDialog", "CanvasScript", "NotifierCanvas")],
               (0, -160), (320, 100)),
    ])
    dialog = obj("DialogBox", [stretch(), image("", [0, 0, 0, 0.55], sliced=False)], [box], active=False)
    script = {"type": "CanvasScript", "fields": {
        "playerList": ["Hero"], "minimap": "MinimapCamera", "health": "HeroBars", "panel": "ControlsCanvas",
        "infoButton": "HudCanvas/InfoButton", "notifier": "NotifierCanvas/Notifier",
        "DialogBox": "NotifierCanvas/DialogBox", "showText": "NotifierCanvas/DialogBox/Box/Text",
        "dialogs": DIALOGS, "Eat": "HudCanvas/Eat", "EatBAR": "HudCanvas/EatBarBack/EatBar"}}
    side = {"type": "FreeQuests", "fields": {"sideNotifier": "NotifierCanvas/Notifier"}}
    return obj("NotifierCanvas", [{"type": "Canvas", "fields": {"sortingOrder": 11}}, stretch(), script, side],
               [notifier, dialog])


# ---------------------------------------------------------------------------------------------------
# Home pop-up
# ---------------------------------------------------------------------------------------------------
def home_popup():
    """The pop-up of the hero's home: sleep, and call or leave the companions. Hidden until the hero's
    input shows it (its HomePopUp image is HomePopUpCanvas/HomePopUp)."""
    C = "HomePopUpCanvas"
    leave = button("LeaveCall", "Call", [0.22, 0.5, 0.92, 1], [click_sound(), call("LeaveCallMate", "HomePopUp", C)],
                   (0, -48), (360, 90))
    sleep = button("SleepWakeUp", "Sleep", [0.45, 0.35, 0.85, 1], [click_sound(), call("SleepWakeUp", "HomePopUp", C)],
                   (0, 50), (360, 90))
    # Left of the hero, between the target panel and the joystick: the right side holds the map and
    # the action buttons.
    panel = obj("HomePopUp", [rect((0, 0.5), (0, 0.5), (270, 130), (440, 340)), image("panel", NAVY)], [
        obj("Title", [rect((0, 1), (1, 1), (0, -38), (-40, 56)), text("HOME", 44, GOLD, bold=True)]),
        sleep, leave,
        obj("Hint", [rect((0, 0), (1, 0), (0, 28), (-40, 40)), text("Rest to pass the night", 26, HINT, shadow=False)]),
    ], active=False)
    script = {"type": "HomePopUp", "fields": {"playerList": ["Hero"], "Mate": "Mate", "Child": "Child",
                                             "leaveCallButton": C + "/HomePopUp/LeaveCall",
                                             "sleepWakeUpButton": C + "/HomePopUp/SleepWakeUp"}}
    return obj(C, [{"type": "Canvas", "fields": {"sortingOrder": 7}}, stretch(), script], [panel])


# ---------------------------------------------------------------------------------------------------
# Celebration camera and objectives
# ---------------------------------------------------------------------------------------------------
def celebration():
    # Without the map layer (13, engine/core/Layers.cpp): the map's icons float over the characters.
    cam = obj("CelebrationCamera", [{"type": "Camera", "fields": {"depth": 6, "fieldOfView": 50,
                                                                  "cullingMask": -1 - (1 << 13)}}], active=False,
              layer="Default", transform={"position": [0, 3, 6]})
    orbit = obj("Celebration", [{"type": "QuestProgress", "fields": {"player": "Hero", "rotationCam": "CelebrationCamera"}}],
                layer="Default")
    return [cam, orbit]


def objectives():
    points = [obj("Meat%d" % (i + 1), layer="Default", transform={"position": [x, 0.8, z]})
              for i, (x, z) in enumerate(MEAT_POINTS)]
    # The destination zone of mission 12, the one mission that moves on to a cutscene. Entering any
    # zone tagged "Trigger" takes the hero out of the scene, so it stays off while no mission of this
    # build leads there.
    destination = obj("Destination", [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [6, 4, 6]}},
                                      {"type": "MeshRenderer", "fields": {"mesh": "Cylinder", "size": [6, 0.1, 6],
                                                                          "color": [0.3, 0.9, 0.5, 1], "alpha": 0.5,
                                                                          "unlit": True, "castShadows": False}}],
                      active=False, layer="Default", tag="Trigger", transform={"position": [0, 0.05, 60]})
    return obj("Objectives", [], [obj("MeatPoints", [], points, layer="Default"), destination], layer="Default")


def main():
    data = {"objects": [tutorial_canvas(), notifier_canvas(), home_popup()] + celebration() + [objectives()]}
    path = os.path.join(SCENES, "MainScene.tutorial.json")
    with open(path, "w") as f:
        f.write("// The gameplay scene's tutorial pages, notifier and dialog box, celebration camera and objective points.\n")
        f.write("// Written by tools/missions-hud/tutorial.py: change the recipe there and run it again.\n")
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
