#!/usr/bin/env python3
"""Writes the gameplay scene's tutorial part: the tutorial pages with their skip button, the notifier and
dialog box, the celebration camera and the objectives' scene objects (mission 8's meat points).

    python3 tools/content/tutorial.py [--out DIR]        (DIR defaults to the repository's content/)

The output (scenes/MainScene.tutorial.json) is committed; run this again after changing the recipe
(tools/content/generate.py runs every generator).
"""
from vzcontent import GM, GOLD, GREEN, GREY, SOFT, WHITE, canvas, centred, image, rect, stretch, text
from vzcontent import ui_obj as obj
import characters
import vzcontent

SCENE_PART = "MainScene.tutorial.json"
TUTORIAL_PANEL = "TutorialCanvas/TutorialPanel"
SKIP_BUTTON = "TutorialCanvas/SkipButton"
NOTIFIER = "NotifierCanvas/Notifier"
CELEBRATION_CAMERA = "CelebrationCamera"
# The HUD the notifier tutorial points at (mainscene.py, hud()).
HUD_CONTROLS, HUD_INFO, HUD_EAT, HUD_EAT_BAR = ("ControlsCanvas", "HudCanvas/InfoButton", "HudCanvas/Eat",
                                                "HudCanvas/EatBarBack/EatBar")

# Opaque: a card over the busy city must read as a card, not a tint.
NAVY = [0.07, 0.09, 0.16, 1]
RIM = [0.3, 0.38, 0.58, 1]
HINT = [0.62, 0.74, 0.95, 1]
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
     "The purple lightning button starts your furious attack: time slows down, tap a marked thug and the "
     "hero dashes at him. The purple button beside it uses your gadget's own move.",
     "Keyboard: G for the gadget; tap or click a marked thug"),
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

# Mission 8's meat pick-up points on the district's streets (x, z), and the paths of their objects.
MEAT_POINTS = [(0, 26), (52, 30), (52, -26), (-26, -52), (-52, 10)]
MEAT_POINT_PATHS = ["Objectives/MeatPoints/Meat%d" % (i + 1) for i in range(len(MEAT_POINTS))]


def call(op, component, target=GM, **arg):
    return vzcontent.call(op, target, component, **arg)


def click_sound():
    return call("Play_ButtonClickSound", "QuestManager")


def button(name, caption, color, calls, pos, size, icon=None):
    return vzcontent.button(name, caption, color, calls, pos, size, icon, caption_size=40, icon_size=0.55)


# ---------------------------------------------------------------------------------------------------
# Tutorial pages
# ---------------------------------------------------------------------------------------------------
CARD = (720, 430)
# A band at the top of the screen, anchored to its top edge so it stays there at every shape (the health
# bars and the info and pause buttons it covers are off while a page shows). At 16:9 and 4:3 it fills
# the gap between the coins and the combo count at the left and the form buttons (Fly, Drive) left of
# the minimap, and
# ends above the hero's head: the rope, jump and action buttons, the joystick and the combo count stay
# clear of it. CARD_X is the card's centre from the screen's centre, CARD_TOP its top edge's gap.
CARD_X, CARD_TOP = -202, 20
PAD = 30  # the card's inner margin
ROW_Y = 385  # centre of the bottom row (skip, dots, next), from the card's top
SKIP_W = 170


def at_top_left(x, y, size):
    """A rectangle by its centre, (x, y) from the card's top-left corner, y down."""
    return rect((0, 1), (0, 1), (x, -y), size)


def page(i, title, picture, colour, body, hint):
    last = i == len(PAGES) - 1
    w, h = CARD
    dots = [obj("Dot%d" % k, [centred((-15 * (len(PAGES) - 1) + 30 * k, 0), (22, 22) if k == i else (16, 16)),
                              image("circle", GOLD if k == i else DOT, sliced=False, raycast=False)])
            for k in range(len(PAGES))]
    next_ = button("Next", "PLAY" if last else "NEXT", GREEN, [click_sound(), call("tutorialOk", "Tutorials")],
                   (0, 0), (210, 76), "play")
    next_["components"][0] = at_top_left(w - PAD - 105, ROW_Y, (210, 76))
    children = [
        # An opaque card with a light rim: the city behind must not show through the text.
        obj("Back", [stretch(4), image("panel", NAVY, raycast=False)]),
        obj("Step", [rect((1, 1), (1, 1), (-150, -40), (260, 44)),
                     text("TUTORIAL  %d / %d" % (i + 1, len(PAGES)), 24, HINT, "MiddleRight", shadow=False)]),
        obj("Glow", [at_top_left(100, 100, (190, 190)), image("glow", colour[:3] + [0.55], sliced=False, raycast=False),
                     {"type": "ImageRotator", "fields": {"MoveDirectionSpeed": 25}}]),
        obj("Picture", [at_top_left(100, 100, (130, 130)), image("button_circle", colour, sliced=False, raycast=False)],
            [obj("Icon", [stretch(28), image(picture, WHITE, sliced=False, raycast=False)])]),
        obj("Title", [at_top_left(190 + (w - 190 - PAD) / 2, 100, (w - 190 - PAD, 70)),
                      text(title, 52, GOLD, "MiddleLeft", bold=True)]),
        obj("Body", [at_top_left(w / 2, 245, (w - 2 * PAD, 150)), text(body, 28, SOFT, "UpperLeft")]),
        obj("Hint", [at_top_left(w / 2, 336, (w - 2 * PAD, 34)), text(hint, 23, HINT, "MiddleLeft", shadow=False)]),
        obj("Dots", [at_top_left(PAD + SKIP_W + (w - 2 * PAD - SKIP_W - 210) / 2, ROW_Y, (220, 30))], dots),
        next_,
    ]
    return obj("Page%d" % i, [rect((0.5, 1), (0.5, 1), (CARD_X, -CARD_TOP - h / 2), CARD), image("panel", RIM)],
               children, active=False)


def tutorial_canvas():
    pages = obj(TUTORIAL_PANEL.split("/")[-1], [stretch()], [page(i, *p) for i, p in enumerate(PAGES)], active=False)
    # Beside the pages (not one of them), in the card's bottom row left of the dots: drawn over the
    # shown page, clear of the HUD around the card.
    size = (SKIP_W, 76)
    skip = button(SKIP_BUTTON.split("/")[-1], "SKIP", GREY, [click_sound(), call("Skip", "Tutorials")], (0, 0), size)
    left, top = CARD_X - CARD[0] / 2, -CARD_TOP
    skip["components"][0] = rect((0.5, 1), (0.5, 1), (left + PAD + size[0] / 2, top - ROW_Y), size)
    skip["active"] = False
    return canvas(TUTORIAL_PANEL.split("/")[0], 8, [pages, skip])


# ---------------------------------------------------------------------------------------------------
# Notifier and dialog box
# ---------------------------------------------------------------------------------------------------
def notifier_canvas():
    open_keys = [{"time": 0, "scale": [0.2, 0.2, 1], "alpha": 0}, {"time": 0.3, "scale": [1, 1, 1], "alpha": 1}]
    close_keys = [{"time": 0, "scale": [1, 1, 1], "alpha": 1}, {"time": 0.3, "scale": [0.2, 0.2, 1], "alpha": 0}]
    # Under the objective line, left of the form buttons (Fly, Drive) it used to cover; two lines of room.
    notifier = obj("Notifier", [rect((0.5, 1), (0.5, 1), (CARD_X, -260), (620, 130)), image("panel", NAVY, raycast=False)], [
        obj("Text", [stretch((24, 16)), text("", 32, WHITE)]),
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
        "playerList": [characters.HERO], "minimap": characters.MINIMAP_CAMERA, "health": characters.HEALTH_BARS,
        "panel": HUD_CONTROLS, "infoButton": HUD_INFO, "notifier": NOTIFIER,
        "DialogBox": "NotifierCanvas/DialogBox", "showText": "NotifierCanvas/DialogBox/Box/Text",
        "dialogs": DIALOGS, "Eat": HUD_EAT, "EatBAR": HUD_EAT_BAR}}
    side = {"type": "FreeQuests", "fields": {"sideNotifier": NOTIFIER}}
    return canvas("NotifierCanvas", 11, [notifier, dialog], components=[script, side])


# ---------------------------------------------------------------------------------------------------
# Home pop-up
# ---------------------------------------------------------------------------------------------------
def home_popup():
    """The pop-up of the hero's home: sleep, and call or leave the companions. Hidden until the hero's
    input shows it (its HomePopUp image is HomePopUpCanvas/HomePopUp)."""
    C, popup = characters.HOME_POPUP.split("/")
    leave = button("LeaveCall", "Call", [0.22, 0.5, 0.92, 1], [click_sound(), call("LeaveCallMate", "HomePopUp", C)],
                   (0, -48), (360, 90))
    sleep = button("SleepWakeUp", "Sleep", [0.45, 0.35, 0.85, 1], [click_sound(), call("SleepWakeUp", "HomePopUp", C)],
                   (0, 50), (360, 90))
    # Left of the hero, right of the target panel, the combo count and the joystick (it lay over all
    # three): the right side holds the map and the action buttons.
    panel = obj(popup, [rect((0, 0.5), (0, 0.5), (650, 120), (420, 340)), image("panel", NAVY)], [
        obj("Title", [rect((0, 1), (1, 1), (0, -38), (-40, 56)), text("HOME", 44, GOLD, bold=True)]),
        sleep, leave,
        obj("Hint", [rect((0, 0), (1, 0), (0, 28), (-40, 40)), text("Rest to pass the night", 26, HINT, shadow=False)]),
    ], active=False)
    script = {"type": "HomePopUp", "fields": {"playerList": [characters.HERO], "Mate": characters.MATE,
                                             "Child": characters.CHILD,
                                             "leaveCallButton": characters.HOME_POPUP + "/LeaveCall",
                                             "sleepWakeUpButton": characters.HOME_POPUP + "/SleepWakeUp"}}
    return canvas(C, 7, [panel], components=[script])


# ---------------------------------------------------------------------------------------------------
# Celebration camera and objectives
# ---------------------------------------------------------------------------------------------------
def celebration():
    # Without the map layer: the map's icons float over the characters.
    cam = obj(CELEBRATION_CAMERA, [{"type": "Camera", "fields": {"depth": 6, "fieldOfView": 50,
                                                                 "cullingMask": vzcontent.all_layers_but("Minimap")}}],
              active=False, layer="Default", transform={"position": [0, 3, 6]})
    orbit = obj("Celebration", [{"type": "QuestProgress", "fields": {"player": characters.HERO,
                                                                     "rotationCam": CELEBRATION_CAMERA}}],
                layer="Default")
    # Under the result panels the same camera frames the hero left of the panel, with a clear view.
    panels = "PanelsCanvas/"
    shot = obj("ResultShot", [{"type": "ResultShot", "fields": {
        "camera": CELEBRATION_CAMERA, "successPanels": [panels + "SuccessBox/Box"],
        "failurePanels": [panels + "GameOver/Box", panels + "SkipPopUp/Box", panels + "NoVideoPopUp/Box"]}}],
        layer="Default")
    return [cam, orbit, shot]


def objectives():
    points = [obj(path.split("/")[-1], layer="Default", transform={"position": [x, 0.8, z]})
              for path, (x, z) in zip(MEAT_POINT_PATHS, MEAT_POINTS)]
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
    vzcontent.write(vzcontent.out_dir(__doc__), "scenes/" + SCENE_PART, data,
                    "The gameplay scene's tutorial pages, notifier and dialog box, celebration camera and objective "
                    "points.", __file__)


if __name__ == "__main__":
    main()
