#!/usr/bin/env python3
"""Writes the gameplay scene's mission parts: the top file, the game manager, the panels and the HUD.

    python3 tools/content/mainscene.py [--out DIR]        (DIR defaults to the repository's content/)

The output is committed; run this again after changing the recipe below (tools/content/generate.py runs
every generator). The same recipe always gives the same files.
"""
from vzcontent import GM, GOLD, GREEN, GREY, SOFT, WHITE, button, call, canvas, centred, image, rect, stretch, text
from vzcontent import ui_obj as obj
import ambience
import characters
import city
import creatures
import enemies
import loadout
import tutorial
import vehicles
import vzcontent

# ---------------------------------------------------------------------------------------------------
# The missions, in the story's voice. Targets are the object names the counting operations report.
# ---------------------------------------------------------------------------------------------------
MISSIONS = [
    ("Market square", "RuzurOvo, your first day on the streets of Vadazu Zude. A street gang is robbing "
     "people at the market square. Take down 5 thugs!", [("Thug", 5)]),
    ("Mafia money car", "Mafia money is leaving the city tonight. Stop the Mafia car before it reaches its "
     "hideout!", [("MafiaCar", 1)]),
    ("River park", "Drug dealers have taken over the park by the river. Drive out all 7 of them so the "
     "families can come back.", [("DrugDealer", 7)]),
    ("Harbour warehouse", "The gang hides its stolen goods in the harbour warehouse. Beat 6 thugs and the "
     "2 drug dealers who pay them.", [("Thug", 6), ("DrugDealer", 2)]),
    ("Bought badges", "Money has corrupted some police members. Stop the 5 corrupt cops who guard the "
     "Mafia's deals.", [("CorruptCop", 5)]),
    ("Protection money", "The Mafia is collecting protection money downtown. Teach 5 Mafia men and their "
     "3 thugs a lesson.", [("Mafia", 5), ("Thug", 3)]),
    ("Bank robbery", "Robbers have just hit the city bank! Chase the robbers' car and ram it before it "
     "gets away.", [("RobbersCar", 1)]),
    ("Drug lab guards", "The guards of the drug lab are out on the streets. Take down 5 drug dealers and "
     "4 Mafia men.", [("DrugDealer", 5), ("Mafia", 4)]),
    ("Strength for the fight", "Even an enhanced soldier needs his strength. Collect 5 pieces of meat "
     "across the city before the final fight.", [("Meat", 5)]),
    ("The Mafia boss", "The Mafia boss himself has come out of hiding. Defeat him and his 4 bodyguards and "
     "restore the peace!", [("MafiaBoss", 1), ("Mafia", 4)]),
    ("Free roam", "Free roam: Vadazu Zude is yours, RuzurOvo. Gangs still gather on the corners; clear "
     "out 8 thugs whenever you like.", [("Thug", 8)]),
]

# Start points and goal markers of missions 0-9 on the district's streets (x, z; y is the street).
# Each goal is the place its statement names: the market square's street, the river park's street, the
# harbour warehouses, downtown's central crossing, the bank's street, the Mafia hideout's yard.
STARTS = [(0, -20, 0), (52, -60, 0), (-52, 10, 90), (104, -40, 180), (-20, 52, 270),
          (0, -60, 0), (-104, -52, 0), (30, 104, 90), (0, 0, 0), (-52, -120, 270)]
# Mission 8's marker stands on its first meat piece, not on the hero's start.
GOALS = [(0, 30), (52, 80), (52, 78), (130, -104), (-90, 52),
         (-22, 0), (-104, 100), (104, 104), (0, 26), (-120, -120)]

# Street centrelines of the district (content/scenes/CITY.md), in whole metres.
STREETS = tuple(int(x) for x in vzcontent.LINES)

# Heads-up icon of each target name: picture and label.
# Labels fit one line of the icon (about 11 letters).
ICONS = [("Thug", "skull", "Thugs"), ("DrugDealer", "skull", "Dealers"), ("Mafia", "skull", "Mafia men"),
         ("CorruptCop", "skull", "Bad cops"), ("MafiaBoss", "crown", "Mafia boss"),
         ("MafiaCar", "car_target", "Mafia car"), ("RobbersCar", "car_target", "Robber car"),
         ("Meat", "meat", "Meat")]

# How the HUD's objective line reads each target ("{n}": how many are still to go): alone, and in brief
# when another target of the mission shares the line.
OBJECTIVES = [("Thug", "Take down the thugs: {n} left", "Thugs: {n} left"),
              ("DrugDealer", "Drive out the drug dealers: {n} left", "Drug dealers: {n} left"),
              ("Mafia", "Beat the Mafia men: {n} left", "Mafia men: {n} left"),
              ("CorruptCop", "Stop the corrupt cops: {n} left", "Corrupt cops: {n} left"),
              ("MafiaBoss", "Defeat the Mafia boss", "Defeat the Mafia boss"),
              ("MafiaCar", "Stop the Mafia car", ""), ("RobbersCar", "Ram the robbers' car", ""),
              ("Meat", "Collect the meat: {n} left", "")]

# ---------------------------------------------------------------------------------------------------
# Look
# ---------------------------------------------------------------------------------------------------
# Opaque: the city behind a briefing or a result must not show through its text.
NAVY = [0.07, 0.09, 0.16, 1]
DIM = [0.0, 0.0, 0.0, 0.55]
BLUE = [0.22, 0.5, 0.92, 1]
ORANGE = [0.96, 0.55, 0.16, 1]
RED = [0.86, 0.24, 0.24, 1]
HUD_BACK = [0.0, 0.0, 0.0, 0.45]

# Cameras other than the map's leave out the map layer's icons.
NO_MAP_ICONS = vzcontent.all_layers_but("Minimap")


def label(name, value, size, pos=(0, 0), width=0, height=0, **kw):
    return obj(name, [rect((0, 0.5), (1, 0.5), pos, (width, height)), text(value, size, **kw)])


# Panels that open with the ad manager's medium rectangle (left of the screen, 900 px wide at 1080 high)
# stand right of it; the map is hidden while it shows, so they may reach the right edge.
BESIDE_AD = 440
BESIDE_AD_WIDTH = 940


def dialog(name, title, size, children, title_color=GOLD, active=False, dim=True, x=0):
    """A full-screen dimmer with a rounded panel (in the middle, or x right of it) and a title at the top."""
    box = obj("Box", [centred((x, 0), size), image("panel", NAVY)],
              [obj("Title", [rect((0, 1), (1, 1), (0, -70), (-60, 90)), text(title, 60, title_color, bold=True)])]
              + list(children))
    comps = [stretch(), image("", DIM if dim else [0, 0, 0, 0], sliced=False)]
    return obj(name, comps, [box], active=active)


def body(value, name="Body", pos=(0, 40), size=(-120, 200), font=36):
    return obj(name, [rect((0, 0.5), (1, 0.5), pos, size), text(value, font, SOFT)])


# ---------------------------------------------------------------------------------------------------
# Panels
# ---------------------------------------------------------------------------------------------------
def panels():
    P = "PanelsCanvas"
    W = BESIDE_AD_WIDTH
    info = dialog("InfoBox", "MISSION BRIEFING", (W, 600), [
        obj("Mission", [rect((0, 1), (1, 1), (0, -140), (-60, 50)), text("", 36, SOFT)]),
        body("", "Statement", (0, 20), (-140, 240), 40),
        button("OK", "LET'S GO", GREEN, [call("StartOk")], (0, -210), (420, 120), "play", 44),
    ], x=BESIDE_AD)
    success = dialog("SuccessBox", "MISSION COMPLETE!", (W, 700), [
        obj("Stars", [rect((0.5, 1), (0.5, 1), (0, -170), (420, 110))], [
            obj("Star1", [centred((-140, -10), (110, 110)), image("star", GOLD, sliced=False, raycast=False)]),
            obj("Star2", [centred((0, 10), (130, 130)), image("star", GOLD, sliced=False, raycast=False)]),
            obj("Star3", [centred((140, -10), (110, 110)), image("star", GOLD, sliced=False, raycast=False)]),
        ]),
        obj("Reward", [centred((0, 40), (520, 110)), image("panel", [0, 0, 0, 0.35])], [
            obj("Coin", [rect((0, 0.5), (0, 0.5), (70, 0), (84, 84)), image("coin", WHITE, sliced=False, raycast=False)]),
            obj("Amount", [rect((0, 0), (1, 1), (40, 0), (-120, 0)), text("+500 COINS", 50, GOLD, bold=True)]),
        ]),
        # Shown in the double-reward button's place once the video paid (the button goes).
        obj("OkPanell", [centred((0, -165), (700, 90)), image("panel", [0.16, 0.5, 0.25, 0.95])], [
            obj("Text", [stretch((24, 0)), text("REWARD DOUBLED!  +500 COINS", 32, WHITE, bold=True, wrap=False)])],
            active=False),
        button("Doublereward", "DOUBLE REWARD", ORANGE, [call("DoubleScore")], (0, -165), (560, 110), "video", 40),
        button("Home", "HOME", GREY, [call("successHome")], (-215, -285), (380, 100), "home", 38),
        button("Next", "NEXT", GREEN, [call("hideSuccessStartNext")], (215, -285), (380, 100), "play", 38),
    ], x=BESIDE_AD)
    celebration = celebration_overlay(P)
    rate_box = P + "/RateBox/Box"
    star_slots = []
    for i in range(5):
        star = obj("Star", [stretch(), image("star", GOLD, sliced=False),
                            {"type": "Button", "fields": {"onClick": [
                                call("OnClicked", rate_box, "RateUsStarManager", int=i), call("Play_ButtonClickSound")]}}])
        star_slots.append(obj("Slot%d" % i, [centred((-240 + 120 * i, 0), (100, 100)),
                                             image("star_empty", [1, 1, 1, 0.6], sliced=False, raycast=False)], [star]))
    rate = dialog("RateBox", "ENJOYING VADAZU HERO?", (1100, 620), [
        obj("Stars", [centred((0, 110), (600, 110))], star_slots),
        body("The city is a little safer thanks to you. Tap the stars and tell us how you like the hero!",
             pos=(0, -40), size=(-160, 150)),
        button("Rate", "RATE US", ORANGE, [call("RateUs")], (-230, -220), (400, 110), "star", 40),
        button("WriteUs", "WRITE US", BLUE, [call("Play_ButtonClickSound"), call("SendEmail", rate_box, "RateUsStarManager")],
               (-230, -220), (400, 110), None, 40),
        button("Next", "NEXT", GREEN, [call("hideSuccessStartNext")], (230, -220), (400, 110), "play", 40),
    ])
    rate["children"][0]["components"].append({"type": "RateUsStarManager", "fields": {
        "stars": [rate_box + "/Stars/Slot%d/Star" % i for i in range(5)],
        "buttonRateUs": rate_box + "/Rate", "buttonWriteUs": rate_box + "/WriteUs"}})
    game_over = dialog("GameOver", "MISSION FAILED", (W, 600), [
        body("The hero is down, but Vadazu Zude still needs you. Get back up and finish the job!", pos=(0, 115),
             size=(-160, 130)),
        button("Revive", "REVIVE", ORANGE, [call("Revive")], (0, -10), (560, 120), "heart", 44),
        button("Restart", "RESTART", BLUE, [call("Restart")], (-295, -170), (280, 100), "refresh", 30),
        button("Home", "HOME", GREY, [call("Home")], (0, -170), (280, 100), "home", 30),
        button("Skip", "SKIP", GREEN, [
            {"target": P + "/SkipPopUp", "component": "GameObject", "operation": "SetActive", "bool": True},
            {"target": P + "/GameOver", "component": "GameObject", "operation": "SetActive", "bool": False},
            call("Play_ButtonClickSound"),
        ], (295, -170), (280, 100), "play", 30),
    ], title_color=[1, 0.42, 0.36, 1], x=BESIDE_AD)
    over_box = P + "/GameOver/Box/"
    game_over["children"][0]["components"].append({"type": "ColumnLayout", "fields": {
        "items": [over_box + n for n in ("Body", "Revive", "Restart", "Home", "Skip")], "rows": [0, 1, 2, 2, 2],
        "top": 120, "spacing": 30, "bottom": 70}})
    # After the last mission: a way on, to free roam or to the menu. Not a modal dialog: a card at the top
    # (clear of the hero, the joystick and the home pop-up), so the city stays playable around it.
    completed = obj("CompletedPanel", [centred((0, 330), (1000, 300)), image("panel", NAVY)], [
        obj("Title", [rect((0, 1), (1, 1), (0, -50), (-60, 70)), text("ALL MISSIONS DONE!", 50, GOLD, bold=True)]),
        body("Vadazu Zude is safe. Roam the city freely, or go back to the menu.", pos=(0, 25), size=(-100, 90),
             font=32),
        button("FreeRoam", "FREE ROAM", GREEN, [call("Play_ButtonClickSound"), call("FreeRoam")], (-190, -90),
               (400, 96), "play", 36),
        button("Menu", "MENU", GREY, [call("Play_ButtonClickSound"), call("Home")], (230, -90), (320, 96), "home", 36),
    ], active=False)
    skip = dialog("SkipPopUp", "SKIP THIS MISSION?", (W, 560), [
        body("Watch a short video to skip to the next mission. A skipped mission pays no coins and unlocks no "
             "gadgets.", pos=(0, 40), size=(-140, 170)),
        button("Watch", "WATCH VIDEO", GREEN, [call("SkipWithVideo")], (-205, -175), (480, 110), "video", 36),
        button("NoThanks", "NO THANKS", GREY, [call("Play_ButtonClickSound"), call("skipVideoNotWatched")],
               (255, -175), (360, 110), None, 36),
    ], x=BESIDE_AD)
    no_video = dialog("NoVideoPopUp", "NO VIDEO", (W, 480), [
        body("Without the video the mission can't be skipped. Try the mission once more!", pos=(0, 30),
             size=(-140, 150)),
        button("Ok", "OK", BLUE, [call("Play_ButtonClickSound"), call("OkayNoVideo")], (0, -150), (340, 110), None, 42),
    ], x=BESIDE_AD)
    pause = dialog("PauseWindow", "PAUSED", (820, 560), [
        body("The city waits for you.", pos=(0, 110), size=(-120, 60), font=34),
        button("Resume", "RESUME", GREEN, [call("Resume")], (0, 0), (480, 110), "play", 42),
        button("Home", "HOME", GREY, [call("Home")], (0, -150), (480, 110), "home", 42),
    ], x=BESIDE_AD)
    quest_info = dialog("QuestInfoPanel", "CURRENT MISSION", (W, 560), [
        body("", "Statement", (0, 30), (-140, 240), 40),
        button("Close", "CLOSE", BLUE, [call("CloseInfoPanel")], (0, -185), (380, 110), "close", 40),
    ], x=BESIDE_AD)
    open_keys = [{"time": 0, "scale": [0.2, 0.2, 1], "alpha": 0}, {"time": 0.25, "scale": [1.08, 1.08, 1], "alpha": 1},
                 {"time": 0.4, "scale": [1, 1, 1], "alpha": 1}]
    close_keys = [{"time": 0, "scale": [1, 1, 1], "alpha": 1}, {"time": 0.35, "scale": [0.2, 0.2, 1], "alpha": 0}]
    banner = obj("GameOverPanel", [
        rect((0.5, 1), (0.5, 1), (0, -300), (1200, 170)), image("panel", [0.78, 0.16, 0.2, 1], raycast=False),
        {"type": "UIAnimation", "fields": {"clips": [
            {"name": "GameOver_Open", "keys": open_keys, "animateAlpha": True, "wrap": "ClampForever"},
            {"name": "GameOver_Close", "keys": close_keys, "animateAlpha": True, "wrap": "ClampForever"}]}},
    ], [obj("Text", [stretch((30, 0)), text("", 66, WHITE, bold=True, outline=3)])],
        transform={"scale": [0, 0, 1]})
    return canvas(P, 10, [info, quest_info, pause, celebration, success, rate, game_over, skip, no_video, completed,
                          banner])


# The confetti's colours and shapes (width, height in canvas units), taken in turn by the pieces.
CONFETTI_COLOURS = [GOLD, [0.95, 0.3, 0.35, 1], [0.3, 0.62, 1, 1], [0.36, 0.85, 0.45, 1], [1, 0.5, 0.8, 1],
                    WHITE, ORANGE]
CONFETTI_SHAPES = [(16, 30), (22, 22), (12, 36), (26, 14)]
CONFETTI_PIECES = 80


def celebration_overlay(P):
    """The won mission's celebration over the success shot: the big line, the stars one by one, the coins
    counting up and confetti. The orbit looks at the hero's chest in the middle of the screen, with the head
    a little above it: everything hangs from the top edge, clear of the head at any shape, or sits on the
    bottom one. A tap anywhere brings the counts to their end."""
    pieces = []
    for i in range(CONFETTI_PIECES):
        w, h = CONFETTI_SHAPES[i % len(CONFETTI_SHAPES)]
        colour = CONFETTI_COLOURS[(i * 3) % len(CONFETTI_COLOURS)]
        pieces.append(obj("Piece%d" % i, [centred((0, 0), (w, h)), image("white", colour, sliced=False, raycast=False)],
                          active=False))
    stars = [obj("Star%d" % (i + 1), [centred((x, y), (s, s)), image("star", GOLD, sliced=False, raycast=False)])
             for i, (x, y, s) in enumerate([(-150, -6, 104), (0, 6, 124), (150, -6, 104)])]
    root = P + "/CelebrationOverlay"
    return obj("CelebrationOverlay", [
        stretch(), image("", [0, 0, 0, 0], sliced=False),
        {"type": "EventTrigger", "fields": {"onPointerDown": [call("Skip", root, "MissionCelebration")]}},
        {"type": "MissionCelebration", "fields": {
            "title": root + "/Title", "mission": root + "/Mission", "coins": root + "/Reward/Amount",
            "stars": [root + "/Stars/Star%d" % i for i in (1, 2, 3)], "glow": root + "/Glow",
            "confetti": root + "/Confetti"}},
    ], [
        obj("Glow", [rect((0.5, 1), (0.5, 1), (0, -140), (1400, 380)), image("glow", [1, 0.82, 0.4, 0.5], sliced=False, raycast=False)]),
        obj("Confetti", [stretch()], pieces),
        obj("Mission", [rect((0.5, 1), (0.5, 1), (0, -46), (1300, 56)), text("", 38, SOFT, bold=True, wrap=False, outline=2)]),
        obj("Title", [rect((0.5, 1), (0.5, 1), (0, -135), (1500, 124)),
                      text("MISSION COMPLETE!", 96, GOLD, bold=True, wrap=False, outline=4)]),
        obj("Stars", [rect((0.5, 1), (0.5, 1), (0, -258), (460, 140))], stars),
        obj("Reward", [rect((0.5, 0), (0.5, 0), (0, 140), (560, 120)), image("panel", [0, 0, 0, 0.5], raycast=False)], [
            obj("Coin", [rect((0, 0.5), (0, 0.5), (72, 0), (88, 88)), image("coin", WHITE, sliced=False, raycast=False)]),
            obj("Amount", [rect((0, 0), (1, 1), (40, 0), (-120, 0)), text("+500 COINS", 54, GOLD, bold=True, wrap=False)]),
        ]),
    ], active=False)


# ---------------------------------------------------------------------------------------------------
# HUD
# ---------------------------------------------------------------------------------------------------
def round_button(name, sprite, color, calls, anchor, pos, size):
    return obj(name, [rect(anchor, anchor, pos, (size, size)), image("button_circle", color, sliced=False),
                      {"type": "Button", "fields": {"onClick": calls}}],
               [obj("Icon", [stretch((size * 0.22, size * 0.22)), image(sprite, WHITE, sliced=False, raycast=False)])])


def hud():
    coins = obj("Coins", [rect((0, 1), (0, 1), (190, -70), (350, 90)), image("panel", HUD_BACK)], [
        obj("Coin", [rect((0, 0.5), (0, 0.5), (48, 0), (72, 72)), image("coin", WHITE, sliced=False, raycast=False)]),
        obj("CoinText", [rect((0, 0), (1, 1), (45, 0), (-110, 0)), text("0", 46, GOLD, "MiddleLeft", bold=True)]),
    ])
    icons = []
    for target, sprite, caption in ICONS:
        icons.append(obj(target, [rect((0.5, 1), (0.5, 1), (0, -154.45), (330, 78))], [
            obj("Count", [rect((1, 0.5), (1, 0.5), (-40, 0), (70, 70)), text("", 40, GOLD, bold=True)]),
            obj("Back", [stretch(), image("panel", [1, 1, 1, 0.08], raycast=False)]),
            obj("Icon", [rect((0, 0.5), (0, 0.5), (42, 0), (58, 58)), image(sprite, WHITE, sliced=False, raycast=False)]),
            obj("Name", [rect((0, 0), (1, 1), (7.5, 0), (-155, 0)), text(caption, 26, WHITE, "MiddleLeft")]),
        ], active=False))
    # The panel hangs from its top edge; the controller grows it downwards with the icons.
    # Hidden until a mission lists its targets: an empty box would sit there during the tutorial.
    panel = obj("TargetPanel", [rect((0, 1), (0, 1), (190, -140), (350, 100), pivot=(0.5, 1)), image("panel", HUD_BACK)],
                icons, active=False)
    top_right = (1, 1)
    pause = round_button("PauseButton", "pause", [0.2, 0.24, 0.32, 0.85], [call("PauseMenu")], top_right, (-470, -80), 110)
    info = round_button("InfoButton", "info", [0.2, 0.24, 0.32, 0.85], [call("OpenInfoPanel")], top_right, (-600, -80), 110)
    # Left of the jump button, above the gadget button (under which it used to hide), with its caption
    # and bite bar beneath it.
    eat = obj("Eat", [rect((1, 0), (1, 0), (-700, 490), (150, 150)), image("button_circle", [0.9, 0.45, 0.2, 1], sliced=False),
                      {"type": "Button", "fields": {"onClick": [call("Eatbar"), call("Play_ButtonClickSound")]}}], [
        obj("Icon", [stretch((32, 32)), image("meat", WHITE, sliced=False, raycast=False)]),
        obj("Caption", [rect((0.5, 0), (0.5, 0), (0, -24), (200, 40)), text("EAT", 30, WHITE, bold=True)]),
    ], active=False)
    # The bite bar sits under the eat button; the controller shows and hides it with the button.
    eat_bar = obj("EatBarBack", [rect((1, 0), (1, 0), (-700, 351), (190, 26)), image("bar", HUD_BACK, raycast=False)], [
        obj("EatBar", [stretch((4, 4)), image("bar", [0.95, 0.6, 0.2, 1], sliced=False, raycast=False, type="Filled",
                                              fillMethod="Horizontal", fillOrigin=0)])], active=False)
    timer = obj("TimerLabel", [rect((0.5, 1), (0.5, 1), (0, -70), (260, 90)), image("panel", HUD_BACK)], [
        obj("TimerText", [stretch(), text("140", 52, WHITE, bold=True)])], active=False)
    # The run of landed blows, left of centre above the joystick, out of the thumb's way.
    combo = obj("Combo", [rect((0, 0.5), (0, 0.5), (230, 90), (320, 90)), image("panel", HUD_BACK)], [
        obj("ComboText", [stretch((16, 0)), text("", 48, ORANGE, bold=True, wrap=False, outline=2)])], active=False)
    # What the mission still asks, top centre under the round buttons' row and above the form button.
    # Between the timer above and the form buttons (Fly, Drive) below it.
    objective = obj("Objective", [rect((0.5, 1), (0.5, 1), (0, -158), (860, 50)), image("panel", HUD_BACK)], [
        obj("ObjectiveText", [stretch((20, 0)), text("", 30, WHITE, bold=True, wrap=False)])], active=False)
    hud_canvas = canvas("HudCanvas", 2, [coins, panel, pause, info, eat, eat_bar, timer, combo, objective])
    # The HUD's start-up shows the coin balance in the coin display.
    hud_canvas["components"] += [{"type": "AudioSource", "fields": {"playOnAwake": False}},
                                 {"type": "gameplay", "fields": {"score": "HudCanvas/Coins/CoinText",
                                                                 "sound_touch": "sfx_click"}},
                                 {"type": "ComboCounter", "fields": {"panel": "HudCanvas/Combo",
                                                                     "text": "HudCanvas/Combo/ComboText"}},
                                 {"type": "ObjectiveLine", "fields": {
                                     "panel": "HudCanvas/Objective", "text": "HudCanvas/Objective/ObjectiveText",
                                     "separator": "  \u00b7  ",
                                     "lines": [{"target": t, "text": v, "brief": b} for t, v, b in OBJECTIVES]}}]

    attack = round_button("AttackButton", "attack", [1, 0.4, 0.3, 1], [call("Hit")], (1, 0), (-230, 250), 230)
    # Above the bottom banner's band (the lowest 150 units, centred), which no button may touch.
    furious = round_button("FuriousButton", "special", [0.62, 0.35, 0.95, 1], [call("startFuriousAttack")], (1, 0),
                           (-500, 255), 150)
    jump = obj("JumpButton", [rect((1, 0), (1, 0), (-470, 435), (150, 150)), image("button_circle", [0.3, 0.65, 1, 1], sliced=False),
                              {"type": "TouchButton", "fields": {"buttonName": "Jump"}}],
               [obj("Icon", [stretch((36, 36)), image("jump", WHITE, sliced=False, raycast=False)])])
    other = canvas("OtherButtonsCanvas", 3, [attack, furious, jump])

    knob = obj("Knob", [centred((0, 0), (130, 130)), image("joystick_knob", WHITE, sliced=False)])
    # Up from the bottom edge and left of the ad manager's bottom banner (centred, 150 units high), so
    # the thumb on the stick does not reach it.
    stick = obj("Joystick", [rect((0, 0), (0, 0), (260, 390), (340, 340)), image("joystick_base", WHITE, sliced=False),
                             {"type": "Joystick", "fields": {"knob": "ControlsCanvas/Joystick/Knob"}}], [knob])
    controls = canvas("ControlsCanvas", 1, [stick])
    return [hud_canvas, other, controls]


# ---------------------------------------------------------------------------------------------------
# The game manager and the mission's scene objects
# ---------------------------------------------------------------------------------------------------
def point(name, x, z, yaw=0, y=0, children=()):
    o = {"name": name, "transform": {"position": [x, y, z]}}
    if yaw:
        o["transform"]["rotation"] = [0, yaw, 0]
    if children:
        o["children"] = list(children)
    return o


def marker_mesh(color, size, y=0.0, shape="Cylinder", alpha=0.55, emissive=None):
    f = {"mesh": shape, "size": size, "center": [0, y, 0], "color": color, "alpha": alpha, "castShadows": False}
    if emissive:
        f["emissive"] = emissive
    return {"type": "MeshRenderer", "fields": f}


def manager(extra_components):
    all_quests = []
    for label_, statement, targets in MISSIONS:
        all_quests.append({"name": label_, "statement": statement,
                           "kill": any(t not in ("Meat",) and not t.endswith("Car") for t, _ in targets),
                           "eat": any(t == "Meat" for t, _ in targets),
                           "targets": [{"name": t, "target": t, "amount": n} for t, n in targets]})
    P = "PanelsCanvas/"
    qm = {
        "players": [characters.HERO], "playerList": [characters.HERO],
        "arrow": [characters.HERO + "/" + characters.GUIDE_ARROW],
        "glass": "HeroGlasses", "building": "MarketStall", "CutSceneCam": "CutsceneCamera",
        # The companions live in the characters part; the controller's mate is not the one at home,
        # which it would hide at every mission start.
        "mate": characters.MISSION_MATE, "childHorse1": characters.CHILD1, "childHorse2": characters.CHILD2,
        "TargetPoint": "TargetPoint", "successTargetPoint": "SuccessTargetPoint",
        "pauseWindow": P + "PauseWindow", "infoBox": P + "InfoBox", "infoBoxOk": P + "InfoBox/Box/OK",
        "infoBoxText": P + "InfoBox/Box/Statement", "infoBoxTitle": P + "InfoBox/Box/Mission",
        "questInfoPanel": P + "QuestInfoPanel", "questInfoText": P + "QuestInfoPanel/Box/Statement",
        "successBox": P + "SuccessBox", "rateBox": P + "RateBox", "gameOver": P + "GameOver",
        "reviveButton": P + "GameOver/Box/Revive", "skipPopUp": P + "SkipPopUp", "noVideoPopUp": P + "NoVideoPopUp",
        "OkPanell": P + "SuccessBox/Box/OkPanell", "Doublereward": P + "SuccessBox/Box/Doublereward",
        "rewardAmount": P + "SuccessBox/Box/Reward/Amount", "completedPanel": P + "CompletedPanel",
        "resultStars": [P + "SuccessBox/Box/Stars/Star%d" % i for i in (1, 2, 3)],
        "celebrationPanel": P + "CelebrationOverlay",
        "gameOverPanel": P + "GameOverPanel",
        "Eat": "HudCanvas/Eat", "EatBAR": "HudCanvas/EatBarBack/EatBar", "eatBarFrame": "HudCanvas/EatBarBack",
        "hudCanvas": "HudCanvas", "otherBtnCanvas": "OtherButtonsCanvas", "canvas": "ControlsCanvas",
        "hiddenForShots": [characters.HEALTH_BARS, characters.MINIMAP_CAMERA, loadout.POWERS_CANVAS],
        "timerLabel": "HudCanvas/TimerLabel", "timerText": "HudCanvas/TimerLabel/TimerText",
        "sound_touch": "sfx_click", "punchSound": "punch", "successSound": "success", "failureSound": "failure",
        "zonePositions": ["MissionPoints/Start%d" % i for i in range(10)],
        "points": ["MissionPoints/Goal%d" % i for i in range(10)],
        "freeQuestenemies": "FreeQuestEnemies",
        "animals": ["HudCanvas/TargetPanel/" + t for t, _, _ in ICONS],
        "panel": "HudCanvas/TargetPanel",
        "targets": ["MissionSigns/Sign%d" % i for i in range(7)],
        "randomObjects": ["Roadblock"],
    }
    for z in range(1, 11):
        qm["zone%denemies" % z] = "Zone%dEnemies" % z
    comps = [
        # No clip: the controller toggles this source every frame the stick points backwards.
        {"type": "AudioSource", "fields": {"playOnAwake": False}},
        {"type": "Quests", "fields": {"allQuests": all_quests}},
        {"type": "CLProgress"},
        {"type": "QuestManager", "fields": qm},
    ] + extra_components

    starts = [point("Start%d" % i, x, z, yaw) for i, (x, z, yaw) in enumerate(STARTS)]
    goals = [point("Goal%d" % i, x, z) for i, (x, z) in enumerate(GOALS)]
    ring = [0.25, 0.85, 1.0, 1]
    target_point = {"name": "TargetPoint", "active": False, "transform": {"position": list((GOALS[0][0], 0, GOALS[0][1]))},
                    "components": [marker_mesh(ring, [1.6, 14, 1.6], 7, alpha=0.35, emissive=[0.1, 0.5, 0.7, 1]),
                                   # The goal on the minimap, hidden with the marker: a square under the
                                   # icons of the gang that waits there, larger than their cluster.
                                   {"type": "MinimapItem", "fields": {"color": [0.25, 0.85, 1.0, 1], "shape": "Box",
                                                                      "height": 7.5, "size": 0.16}}],
                    "children": [{"name": "Area", "layer": "Trigger",
                                  "components": [marker_mesh(ring, [7, 0.12, 7], 0.06, alpha=0.5)]}]}
    success_point = {"name": "SuccessTargetPoint", "active": False,
                     "components": [marker_mesh([0.3, 1, 0.45, 1], [6, 0.12, 6], 0.06, alpha=0.5)]}
    groups = [point("Zone%dEnemies" % (i + 1), GOALS[i][0], GOALS[i][1]) for i in range(10)]
    groups.append(point("FreeQuestEnemies", 0, 0))
    for g in groups:
        g["active"] = False
    signs = {"name": "MissionSigns", "children": [
        {"name": "Sign%d" % i, "active": False, "transform": {"position": [GOALS[i][0], 0, GOALS[i][1]]},
         "components": [marker_mesh([1, 0.8, 0.2, 1], [0.8, 0.8, 0.8], 5, shape="Sphere", alpha=0.9,
                                    emissive=[0.6, 0.45, 0.05, 1])]} for i in range(7)]}
    stall = {"name": "MarketStall", "active": False, "transform": {"position": [8, 0, 34]},
             "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "size": [6, 3, 4], "center": [0, 1.5, 0],
                                                               "color": [0.95, 0.62, 0.4, 1]}}]}
    roadblock = {"name": "Roadblock", "transform": {"position": [-56, 0, 52]},
                 "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "size": [8, 1.2, 1], "center": [0, 0.6, 0],
                                                                   "color": [0.9, 0.3, 0.25, 1]}}]}
    # The intro shot of each mission starts behind and above its goal and pushes towards the enemy group.
    shots, records = [], []
    for i in range(11):
        gx, gz = GOALS[i] if i < 10 else (0, 0)
        # 40 m south on the nearest north-south street, so the camera flies down it between the buildings.
        sx = min(STREETS, key=lambda x: abs(x - gx))
        shots.append(point("Shot%d" % i, sx, gz - 40, 0, 14))
        actor = "Zone%dEnemies" % (i + 1) if i < 10 else "FreeQuestEnemies"
        records.append({"actor": actor, "initialPoint": "IntroShots/Shot%d" % i})
    cutscene = {"name": "CutsceneCamera", "active": False, "components": [
        {"type": "Camera", "fields": {"depth": 5, "fieldOfView": 55, "cullingMask": NO_MAP_ICONS}},
        {"type": "CutsceneManager", "fields": {"speed": 6, "scene": records}}]}
    return [
        {"name": GM, "components": comps},
        {"name": "IntroShots", "children": shots}, cutscene,
        {"name": "MissionPoints", "children": starts + goals},
        target_point, success_point, signs, stall, roadblock,
        {"name": "HeroGlasses", "active": False},
    ] + groups


def main():
    out = vzcontent.out_dir(__doc__)

    def write(name, data, comment):
        vzcontent.write(out, "scenes/" + name, data, comment, __file__)

    # Components of other owners on the game-manager object, with the values their owners asked for.
    extra = [
        # The pages hide the health bars, the info and pause buttons and the rope button (no page
        # tells of it yet); the joystick the first page asks for and the attack button the second page
        # waits on stay on screen.
        {"type": "Tutorials", "fields": {"tutorialPanel": tutorial.TUTORIAL_PANEL,
                                         "SkipButton": tutorial.SKIP_BUTTON,
                                         "moverope": loadout.POWERS_CANVAS + "/RopeButton",
                                         "info": "HudCanvas/InfoButton", "pause": "HudCanvas/PauseButton",
                                         "health": characters.HEALTH_BARS + "/Panel"}},
        {"type": "CollectionQuest", "fields": {"Meat": {"template": "Meat"}, "positions": tutorial.MEAT_POINT_PATHS}},
        {"type": "PointsAndDestinations"},
    ]
    # The hero's outfits, head items and gadgets, in the loadout's order.
    outfits, heads, gadgets = characters.lists(characters.MODEL)
    extra.append({"type": "dogsactive", "fields": {
        "germanshepherds": characters.HERO, "MainModel": characters.MODEL, "joysticks": "ControlsCanvas/Joystick",
        "cams": characters.CAMERA_RIG, "models": outfits, "HeadObjects": heads, "Weapons": gadgets}})
    extra += vehicles.MANAGER_COMPONENTS  # the form switcher and the car-mission hooks
    write("MainScene.manager.json", {"objects": manager(extra)},
          "The gameplay scene's game manager, mission list, start points, goal markers and enemy groups.")
    write("MainScene.panels.json", {"objects": [panels()]}, "The gameplay scene's mission panels.")
    write("MainScene.hud.json", {"objects": hud()}, "The gameplay scene's HUD canvases.")
    top = {"include": ["MainScene.manager.json", "MainScene.panels.json", "MainScene.hud.json",
                       tutorial.SCENE_PART, city.SCENE_PART, characters.SCENE_PART, enemies.SCENE_PART,
                       loadout.SCENE_PART, creatures.SCENE_PART, vehicles.SCENE_PART, ambience.SCENE_PART],
           # The ad manager goes in every scene, so whichever scene the game starts in has one.
           "objects": [{"template": "MaxSDKManager"},
                       # The kept sound manager (a copy steps aside when one came along from the menus).
                       {"template": "SoundManager"},
                       # The companions walk through the hero instead of stopping it dead.
                       {"name": "LayerRules", "components": [{"type": "LayerCollisionRules", "fields": {
                           "ignore": [{"a": "Player", "b": "Ally"}]}}]}]}
    write("MainScene.json", top, "The gameplay scene: missions, HUD, tutorial, city, characters, enemies, loadout and creatures.")


if __name__ == "__main__":
    main()
