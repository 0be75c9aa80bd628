#!/usr/bin/env python3
"""Writes the front-end scenes: the main menu, the level select and the loading scene, and the templates
they share (the kept sound manager, the stage's mushrooms).

    tools/content/frontend.py [--out DIR]     (DIR defaults to the repository's content/ folder)

Same input, same bytes out. Layout is on the 1920x1080 reference canvas, y up, anchored to the screen's
edges so a 1280x720 window shows the same screen scaled.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True
import vzcontent  # noqa: E402

# ---- colours of the front end ----
GOLD = "#FFD24A"
INK = "#0B1020"
PANEL = "#121A2EFF"  # opaque: what lies behind a panel must not show through its text
PANEL_LIGHT = "#1E2A48F2"
GREEN = "#2ECC71"
BLUE = "#2E86DE"
RED = "#E74C3C"
ORANGE = "#F39C12"
GREY = "#5D6D7E"
WHITE = "#FFFFFF"
DIM = "#000000AA"


# ---- building blocks ----

def obj(name, components=None, children=None, active=True, layer=None, transform=None, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if transform:
        o["transform"] = transform
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    return c


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None):
    if len(anchor) == 2:
        amin = amax = list(anchor)
    else:
        amin, amax = list(anchor[:2]), list(anchor[2:])
    f = {"anchorMin": amin, "anchorMax": amax, "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        f["pivot"] = list(pivot)
    return comp("RectTransform", **f)


FILL = (0, 0, 1, 1)


def image(sprite="", color=WHITE, sliced=False, **extra):
    f = {"sprite": sprite, "color": color}
    if sliced:
        f["type"] = "Sliced"
    f.update(extra)
    return comp("Image", **f)


def text(t, size=40, color=WHITE, align="MiddleCenter", bold=False, shadow=True, **extra):
    f = {"text": t, "fontSize": size, "color": color, "alignment": align}
    if bold:
        f["bold"] = True
    if shadow:
        f["shadowOffset"] = [0, -3]
    f.update(extra)
    return comp("Text", **f)


def call(target, component, operation, kind=None, value=None):
    c = {"target": target, "component": component, "operation": operation}
    if kind:
        c[kind] = value
    return c


def button(calls, **extra):
    f = {"onClick": calls, "pressedScale": 0.92}
    f.update(extra)
    return comp("Button", **f)


def ui(name, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), comps=(), children=None, active=True, pivot=None):
    return obj(name, [rect(anchor, pos, size, pivot)] + list(comps), children, active, layer="UI")


def label(name, t, anchor=(0.5, 0.5), pos=(0, 0), box=(600, 80), active=True, **kw):
    return ui(name, anchor, pos, box, [text(t, **kw)], active=active)


def big_button(name, caption, calls, anchor, pos, size=(420, 130), color=GREEN, icon=None, active=True, font=56):
    kids = []
    if icon:
        kids.append(ui("Icon", (0, 0.5), (70, 0), (78, 78), [image(icon, WHITE, preserveAspect=True)]))
        kids.append(label("Label", caption, FILL, (30, 0), (-80, 0), size=font, bold=True))
    else:
        kids.append(label("Label", caption, FILL, (0, 0), (0, 0), size=font, bold=True))
    return ui(name, anchor, pos, size, [image("button", color, sliced=True), button(calls)], kids, active)


def icon_button(name, icon, calls, anchor, pos, size=110, color=PANEL_LIGHT, active=True, caption=None):
    kids = [ui("Icon", (0.5, 0.5), (0, 6 if caption else 0), (size * 0.56, size * 0.56), [image(icon, WHITE, preserveAspect=True)])]
    if caption:
        kids.append(label("Caption", caption, (0.5, 0), (0, 18), (size + 60, 30), size=22, bold=True))
    return ui(name, anchor, pos, (size, size), [image("button_circle", color), button(calls)], kids, active)


def panel(name, title, size, children, active=False, dim=True, title_color=GOLD):
    box = ui("Box", (0.5, 0.5), (0, 0), size, [image("panel", PANEL, sliced=True)],
             [label("Title", title, (0.5, 1), (0, -70), (size[0] - 60, 90), size=58, color=title_color, bold=True)] + children)
    comps = [image("", DIM)] if dim else []
    return ui(name, FILL, (0, 0), (0, 0), comps, [box], active)


def canvas(name, order, children, active=True, comps=()):
    # The whole 1920x1080 layout at any shape, clear of a cut-out: scaled by the height alone, a 4:3
    # tablet pushed the left and right columns into the middle (the title under the coins, EXIT on BUY).
    return obj(name, [comp("Canvas", sortingOrder=order, fitReference=True, safeArea=True), rect(FILL, (0, 0), (0, 0))]
               + list(comps), children, active, layer="UI")


def mesh(name, kind, size, color, pos=(0, 0, 0), rot=None, shadows=True, children=None, active=True):
    t = {"position": list(pos)}
    if rot:
        t["rotation"] = list(rot)
    f = {"mesh": kind, "size": list(size), "color": color}
    if not shadows:
        f["castShadows"] = False
    return obj(name, [comp("MeshRenderer", **f)], children, active, transform=t)


def light_and_sky(name="Sun", fog_end=140):
    return obj(name, [
        comp("Light", color="#FFF1D6", intensity=0.95, shadows=True, shadowStrength=0.6, shadowDistance=40),
        comp("Environment", ambient="#5A6273", hemiSky="#A9C8F0", hemiGround="#6E6455", hemiIntensity=0.6, fog=True,
             fogColor="#C9DCEE", fogStart=40, fogEnd=fog_end, skyTop="#2B5FB8", skyHorizon="#F4C48C",
             skyGround="#3A3F4A"),
    ], transform={"position": [0, 30, 0], "rotation": [50, -30, 0]})


# ---- the stickman rig (the game's skeleton, its joints as objects) ----

RIG = vzcontent.JOINTS

GADGETS = {
    "Shield": [mesh("Disc", "Cylinder", (0.5, 0.02, 0.5), "#2E8CFF", (0, -0.05, 0.06), (90, 0, 0)),
               mesh("Star", "Sphere", (0.14, 0.14, 0.04), WHITE, (0, -0.05, 0.09))],
    "Claws": [mesh("Blade1", "Box", (0.02, 0.3, 0.03), "#DDE5F0", (0.05, -0.18, 0.04)),
              mesh("Blade2", "Box", (0.02, 0.32, 0.03), "#DDE5F0", (0, -0.19, 0.04)),
              mesh("Blade3", "Box", (0.02, 0.3, 0.03), "#DDE5F0", (-0.05, -0.18, 0.04))],
    "Hammer": [mesh("Handle", "Cylinder", (0.05, 0.25, 0.05), "#8C613D", (0, -0.12, 0)),
               mesh("Head", "Box", (0.3, 0.16, 0.16), "#FF8C1A", (0, -0.38, 0))],
    "Web": [mesh("Spinner", "Cylinder", (0.12, 0.05, 0.12), "#F2F2FF", (0, -0.02, 0)),
            mesh("Strand", "Cylinder", (0.02, 0.25, 0.02), "#F2F2FF", (0, -0.3, 0.05), (20, 0, 0))],
    "Sword": [mesh("Grip", "Cylinder", (0.04, 0.07, 0.04), "#4A3A2A", (0, -0.02, 0)),
              mesh("Guard", "Box", (0.18, 0.03, 0.04), GOLD, (0, -0.1, 0)),
              mesh("Blade", "Box", (0.06, 0.7, 0.015), "#33F2F2", (0, -0.46, 0))],
}
# The showcase's order of gadgets and the move each one shows.
SHOWCASE = [("Shield", "cast"), ("Claws", "punch3"), ("Hammer", "punch"), ("Web", "cast"), ("Sword", "kick")]

# The three heroes: ownership key (object name), shown name, colour, outfit pieces on the chest.
HEROES = [
    ("Vadazu", "VADAZU", "#0F0F12", [mesh("Cape", "Box", (0.34, 0.62, 0.03), "#D62E2E", (0, -0.2, -0.09), (8, 0, 0)),
                                    mesh("Emblem", "Sphere", (0.12, 0.12, 0.03), GOLD, (0, 0.02, 0.07))]),
    ("Nightfall", "NIGHTFALL", "#1C2D5A", [mesh("Scarf", "Cylinder", (0.22, 0.03, 0.2), "#FFC21A", (0, 0.1, 0)),
                                          mesh("PadL", "Sphere", (0.13, 0.09, 0.13), "#FFC21A", (0.18, 0.09, 0)),
                                          mesh("PadR", "Sphere", (0.13, 0.09, 0.13), "#FFC21A", (-0.18, 0.09, 0))]),
    ("Ranger", "RANGER", "#2E4A2A", [mesh("Vest", "Box", (0.3, 0.3, 0.16), "#F07A1F", (0, -0.08, 0)),
                                    mesh("Pack", "Box", (0.24, 0.28, 0.12), "#5E4A35", (0, -0.06, -0.14))]),
]
PRICES = [0, 1200, 2000]
# The carousel's name and price, as shares of the screen's height from the bottom (their centres): the
# menu camera shows the hero's feet at about 0.43 and his head at 0.78.
HERO_NAME_AT, HERO_PRICE_AT = 0.355, 0.28


def hero_model(key, colour, outfit, with_gadgets, active):
    nodes = {}
    for name, parent, off in RIG:
        nodes[name] = obj(name, transform={"position": list(off)})
        if parent:
            nodes[parent].setdefault("children", []).append(nodes[name])
    nodes["Chest"].setdefault("children", []).append(obj("Outfit", children=outfit))
    if with_gadgets:
        gadgets = [obj(g, children=GADGETS[g], active=(i == 0)) for i, (g, _) in enumerate(SHOWCASE)]
        nodes["Hand.R"].setdefault("children", []).append(obj("Gadgets", children=gadgets))
    return obj(key, [comp("Skeleton"), comp("Animator", controller="hero"),
                     comp("StickmanRenderer", color=colour, limbRadius=0.07, headRadius=0.17)],
               [nodes["Hips"]], active, layer="Player")


def kept_services():
    """The objects every front-end scene carries: ads, the kept sound manager, the full-screen key."""
    return [
        {"template": "MaxSDKManager"},
        {"template": "SoundManager"},
        obj("ScreenOptions", [comp("OncePerRun", key="ScreenOptions"), comp("NotDestroy"), comp("FullScreenOption")]),
    ]


def coin_box(name, score_path_name, anchor=(0, 1), pos=(230, -70)):
    return ui(name, anchor, pos, (380, 96), [image("panel", "#0B1020CC", sliced=True)], [
        ui("Coin", (0, 0.5), (56, 0), (70, 70), [image("coin", WHITE, preserveAspect=True)]),
        ui(score_path_name, FILL, (40, 0), (-110, 0), [text("0", 50, GOLD, "MiddleCenter", True)]),
    ])


# ---- the main menu ----

MM = "MenuRoot/MenuCanvas"
# The panels the back key closes before it asks to leave, topmost first, each with its closing button.
BACK_PANELS = [("PopupCanvas/NotEnough", "Ok"), ("RateCanvas", "Later"), ("RewardCanvas", "Close"),
               (MM + "/ModesPanel", "Close"), (MM + "/BuyPanel", "Cancel"), (MM + "/InfoPanel", "Ok"),
               (MM + "/AfterVideo", "Ok"), (MM + "/ExitPanel", "No"), (MM + "/ResetPanel", "No")]


def main_menu():
    ctl = "MenuController"
    mm = lambda op, kind=None, v=None: call(ctl, "mainmenu", op, kind, v)
    shop = lambda op: call(ctl, "menuinapp", op)
    modes = lambda op: call(ctl, "Modes", op)

    # 3D: camera, light, the stage and the heroes.
    camera = obj("MenuCamera", [comp("Camera", fieldOfView=40, nearClipPlane=0.2, farClipPlane=300, shadows=True, fog=True),
                                comp("AudioListener")], tag="MainCamera",
                 transform={"position": [0, 2.2, 6.6], "rotation": [14, 180, 0]})
    skyline = []
    for i in range(18):
        ang = i * 20
        r = 34 + (i * 7) % 9
        x, z = round(r * math.sin(math.radians(ang)), 2), round(r * math.cos(math.radians(ang)), 2)
        h = 8 + (i * 13) % 17
        colours = ["#E8B07A", "#D98C6A", "#9FB7D9", "#C9A3D6", "#F2D27A", "#8FC9B0"]
        skyline.append(mesh("Tower%d" % i, "Box", (7, h, 7), colours[i % len(colours)], (x, h / 2.0, z), (0, ang, 0),
                            shadows=False))
    stage = obj("Stage", children=[
        mesh("Ground", "Plane", (200, 1, 200), "#4B5563", (0, -0.01, 0), shadows=False),
        mesh("Platform", "Cylinder", (3.4, 0.24, 3.4), "#1F2A44", (0, 0.0, 0)),
        mesh("Rim", "Cylinder", (3.7, 0.12, 3.7), GOLD, (0, -0.06, 0), shadows=False),
        obj("Skyline", children=skyline),
        # Behind and beside the hero, so the camera's first view keeps the buttons clear.
        obj("FoodPoints", children=[obj("Point%d" % i, transform={
            "position": [round(3.3 * math.sin(math.radians(110 + i * 23.3)), 2), 0,
                         round(3.3 * math.cos(math.radians(110 + i * 23.3)), 2)]}) for i in range(7)]),
    ])
    models = obj("Models", children=[hero_model(k, c, o, i == 0, i == 0) for i, (k, _, c, o) in enumerate(HEROES)])
    weapons = ["Models/Vadazu/Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R/Gadgets/%s" % g for g, _ in SHOWCASE]

    controller = obj(ctl, [
        comp("AudioSource", playOnAwake=False),
        comp("mainmenu", Models="Models", price=PRICES, playercostume=["Models/" + h[0] for h in HEROES],
             Resetpannel=MM + "/ResetPanel", aftervideo=MM + "/AfterVideo", Unlock=MM + "/InfoPanel",
             Reward1="RewardCanvas", rate="RateCanvas", exitscreen=MM + "/ExitPanel", sound_touch="sfx_click",
             audio=ctl, Playbutton=MM + "/Play", buyButton=MM + "/Buy", Resetbutton=MM + "/Reset",
             Exitbutton=MM + "/Exit", coinstimer=MM + "/FreeCoins/Timer", CoinButton=MM + "/FreeCoins",
             ScoreTxt=MM + "/Coins/Score", Next=MM + "/Next", Prev=MM + "/Prev",
             heroNames=[h[1] for h in HEROES], heroName=MM + "/HeroName"),
        comp("menuinapp", Models="Models", score=MM + "/Coins/Score", carprice=MM + "/HeroInfo/Price",
             buycar=MM + "/BuyPanel", maincanvas=MM, notEnoughscr="PopupCanvas/NotEnough", buy=MM + "/Buy",
             play=MM + "/Play", next=MM + "/Next", audio=ctl),
        comp("Modes", CnvFreeMode=MM + "/ModesPanel", lockImage=MM + "/ModesPanel/Box/Free/Lock"),
        comp("MainMenu", preCloseMenu=MM + "/BackPanel", backPanels=[
            {"panel": p, "close": p + "/Box/" + b} for p, b in BACK_PANELS]),
        comp("StarterSettings", Mushrooms=[{"template": "MenuMushroom"}], FoodPoints="Stage/FoodPoints"),
    ])
    # Looking at a point low on the hero puts him high on the screen, whole above his name and price.
    showcase = obj("Showcase", [comp("MainMenuCutScene", MainCamera="MenuCamera", Model="Models/Vadazu", lookHeight=0.5,
                                     Anim="Models/Vadazu", Animation=[a for _, a in SHOWCASE], Weapons=weapons)])
    services = obj("AppServices", [comp("OncePerRun", key="AppServices"), comp("DontDestroyOnloadC"), comp("analy_Iap")])
    music = obj("MenuMusic", [comp("SceneMusic", music="MenuMusic")])

    # The carousel and the menu's own buttons.
    # The name and price sit under the hero's feet, at a share of the screen's height as the 3D view
    # is (the camera's vertical view is the same at every shape), above the PLAY button.
    hero_info = ui("HeroInfo", (0.5, HERO_PRICE_AT), (0, 0), (560, 70), [image("panel", "#0B1020B0", sliced=True)], [
        ui("Coin", (0, 0.5), (50, 0), (50, 50), [image("coin", WHITE, preserveAspect=True)]),
        ui("Price", FILL, (20, 0), (-60, 0), [text("FREE", 44, GOLD, "MiddleCenter", True)]),
    ])
    top_right = []
    for i, (n, icon, calls, cap) in enumerate([
        ("Sound", None, None, "MUSIC"),
        ("Clicks", None, None, "SOUNDS"),
        ("RateUs", "star", [mm("openrateus")], "RATE"),
        ("Daily", "coin", [mm("DailyRewaRd")], "DAILY"),
        ("Info", "info", [mm("unlock")], "HELP"),
    ]):
        pos = (-80, -80 - i * 150)
        if n == "Sound":
            top_right.append(ui(n, (1, 1), pos, (110, 110), [image("button_circle", PANEL_LIGHT),
                                                             button([call(MM + "/Sound", "soundonmanager", "Buttonpressed")]),
                                                             comp("soundonmanager", soundon=MM + "/Sound/On",
                                                                  soundoff=MM + "/Sound/Off")],
                                [ui("On", (0.5, 0.5), (0, 6), (62, 62), [image("sound_off", WHITE, preserveAspect=True)]),
                                 ui("Off", (0.5, 0.5), (0, 6), (62, 62), [image("sound_on", WHITE, preserveAspect=True)]),
                                 label("Caption", cap, (0.5, 0), (0, 18), (170, 30), size=22, bold=True)]))
        elif n == "Clicks":
            top_right.append(ui(n, (1, 1), pos, (110, 110), [image("button_circle", PANEL_LIGHT),
                                                             button([call(MM + "/Clicks", "soundimage", "pressed")]),
                                                             comp("AudioSource", playOnAwake=False),
                                                             comp("soundimage", on=MM + "/Clicks/Muted", sound_touch="sfx_click")],
                                [ui("Icon", (0.5, 0.5), (0, 6), (62, 62), [image("play", WHITE, preserveAspect=True)]),
                                 ui("Muted", (0.5, 0.5), (0, 6), (70, 70), [image("close", RED, preserveAspect=True)]),
                                 label("Caption", cap, (0.5, 0), (0, 18), (170, 30), size=22, bold=True)]))
        else:
            top_right.append(icon_button(n, icon, calls, (1, 1), pos, caption=cap))

    promo = ui("Promo", (0, 0), (150, 330), (200, 200), [comp("crosspromomanager", crosspromobtns=[
        MM + "/Promo/Game%d" % i for i in range(1, 4)])], [
        ui("Game%d" % i, FILL, (0, 0), (0, 0), [image("panel", c, sliced=True), comp("Button", pressedScale=0.92),
                                                comp("CrossPromoLinks", gamename="Game%d" % i,
                                                     btn=MM + "/Promo/Game%d" % i)],
           [ui("Icon", (0.5, 0.6), (0, 0), (90, 90), [image(ic, WHITE, preserveAspect=True)]),
            label("Name", nm, (0.5, 0), (0, 34), (200, 40), size=24, bold=True)])
        for i, (c, ic, nm) in enumerate([(BLUE, "rope", "ROPE HERO"), ("#8E44AD", "robot", "ROBOT CITY"),
                                         (ORANGE, "car", "STUNT DRIVE")], start=1)])

    panels = [
        panel("ResetPanel", "RESET PROGRESS?", (900, 520), [
            label("Body", "Every mission, coin and hero bought is lost.", (0.5, 0.5), (0, 40), (780, 140), size=38),
            big_button("Yes", "RESET", [mm("Reset")], (0.5, 0), (-200, 110), (340, 120), RED),
            big_button("No", "KEEP", [mm("noooexit")], (0.5, 0), (200, 110), (340, 120), GREEN)]),
        panel("ExitPanel", "LEAVE THE CITY?", (900, 520), [
            label("Body", "The gangs will still be here tomorrow.", (0.5, 0.5), (0, 40), (780, 140), size=38),
            big_button("Yes", "EXIT", [mm("Exit")], (0.5, 0), (-200, 110), (340, 120), RED),
            big_button("No", "STAY", [mm("noexit")], (0.5, 0), (200, 110), (340, 120), GREEN)]),
        panel("AfterVideo", "+100 COINS", (820, 480), [
            ui("Coin", (0.5, 0.5), (0, 40), (150, 150), [image("coin", WHITE, preserveAspect=True)]),
            big_button("Ok", "GREAT!", [mm("Closeaftervideo1")], (0.5, 0), (0, 100), (360, 120), GREEN)]),
        panel("InfoPanel", "HOW TO PLAY", (1100, 700), [
            label("Body", "Pick a hero and press PLAY. Choose a gadget, then a mission.\n"
                          "Finish missions to earn 500 coins each and open the next level.\n"
                          "Nine missions done open FREE MODE: the whole city is yours.",
                  (0.5, 0.5), (0, 30), (980, 360), size=36, align="MiddleCenter"),
            big_button("Ok", "GOT IT", [mm("close")], (0.5, 0), (0, 100), (360, 120), BLUE)]),
        panel("BuyPanel", "BUYING...", (820, 400), [
            label("Body", "Unlocking your hero", (0.5, 0.5), (0, 0), (700, 100), size=40),
            big_button("Cancel", "CANCEL", [shop("DNTBUYCAR")], (0.5, 0), (0, 90), (340, 110), GREY)]),
        panel("ModesPanel", "CHOOSE A MODE", (1300, 700), [
            ui("Career", (0.5, 0.5), (-300, -10), (520, 380), [image("panel", "#1B3A6BFF", sliced=True), button([modes("playCareerMode")])], [
                ui("Icon", (0.5, 0.5), (0, 50), (150, 150), [image("shield", WHITE, preserveAspect=True)]),
                label("Label", "CAREER", (0.5, 0), (0, 90), (480, 70), size=52, bold=True),
                label("Sub", "Story missions", (0.5, 0), (0, 40), (480, 50), size=30, color="#C8D6E5")]),
            ui("Free", (0.5, 0.5), (300, -10), (520, 380), [image("panel", "#6B3A1BFF", sliced=True), button([modes("playFreeMode")])], [
                ui("Icon", (0.5, 0.5), (0, 50), (150, 150), [image("car", WHITE, preserveAspect=True)]),
                label("Label", "FREE MODE", (0.5, 0), (0, 90), (480, 70), size=52, bold=True),
                label("Sub", "Roam the whole city", (0.5, 0), (0, 40), (480, 50), size=30, color="#E5D6C8"),
                ui("Lock", FILL, (0, 0), (0, 0), [image("panel", "#000000C8", sliced=True), comp("Button", pressedScale=1.0)], [
                    ui("Icon", (0.5, 0.5), (0, 40), (130, 130), [image("lock", GOLD, preserveAspect=True)]),
                    label("Why", "Finish mission 9 to unlock", (0.5, 1), (0, -40), (480, 60), size=32, color=GOLD)])]),
            icon_button("Close", "close", [modes("hideCnvFreeMode")], (1, 1), (-20, -20), 96, RED)]),
        # The back key's question, last so that it is drawn over every other panel of the menu.
        panel("BackPanel", "LEAVE THE GAME?", (900, 480), [
            label("Body", "Press back again to stay.", (0.5, 0.5), (0, 40), (780, 140), size=38),
            big_button("Quit", "QUIT", [mm("Exit")], (0.5, 0), (-200, 100), (340, 120), RED),
            big_button("Stay", "STAY", [call(MM + "/BackPanel", "GameObject", "SetActive", "bool", False)],
                       (0.5, 0), (200, 100), (340, 120), GREEN)]),
    ]

    menu_canvas = canvas("MenuCanvas", 0, [
        label("Title", "VADAZU HERO", (0.5, 1), (0, -90), (1100, 140), size=104, color=GOLD, bold=True, outline=4,
              outlineColor="#1A1200E6"),
        label("Tagline", "THE CITY NEEDS A HERO", (0.5, 1), (0, -175), (900, 50), size=34, color=WHITE, bold=True),
        coin_box("Coins", "Score"),
        ui("FreeCoins", (0, 1), (230, -190), (380, 96), [image("button", ORANGE, sliced=True), button([mm("freeCoin")])], [
            ui("Icon", (0, 0.5), (56, 0), (64, 64), [image("video", WHITE, preserveAspect=True)]),
            label("Label", "+100 FREE", FILL, (40, 0), (-110, 0), size=40, bold=True),
            label("Timer", "", (0.5, 0), (0, -34), (380, 44), size=32, color=GOLD, active=False)]),
        icon_button("Prev", "back", [mm("LPC", "int", -1)], (0.5, 0.5), (-430, 40), 140, PANEL_LIGHT),
        ui("Next", (0.5, 0.5), (430, 40), (140, 140), [image("button_circle", PANEL_LIGHT), button([mm("LPC", "int", 1)])],
           [ui("Icon", (0.5, 0.5), (0, 0), (78, 78), [image("back", WHITE, preserveAspect=True)])],
           ) | {"transform": {"rotation": [0, 0, 180]}},
        hero_info,
        label("HeroName", HEROES[0][1], (0.5, HERO_NAME_AT), (0, 0), (700, 80), size=60, color=WHITE, bold=True, outline=3,
              outlineColor="#000000C0"),
        big_button("Play", "PLAY", [mm("PlayLevel")], (0.5, 0), (0, 170), (520, 150), GREEN, "play", active=False, font=68),
        big_button("Buy", "BUY", [call(ctl, "menuinapp", "bikeselect")], (0.5, 0), (0, 170), (520, 150), ORANGE, "coin",
                   active=False, font=68),
        big_button("Modes", "MODES", [modes("showCnvFreeMode")], (1, 0), (-250, 260), (400, 120), BLUE, "car"),
        big_button("Story", "STORY", [call("StoryRoot", "GameObject", "SetActive", "bool", True),
                                      call("Showcase", "GameObject", "SetActive", "bool", False),
                                      call("MenuRoot", "GameObject", "SetActive", "bool", False),
                                      call("Models", "GameObject", "SetActive", "bool", False),
                                      call("MenuCamera", "GameObject", "SetActive", "bool", False)],
                   (1, 0), (-250, 120), (400, 120), "#8E44AD", "info"),
        big_button("Reset", "RESET", [mm("unlocallresetpannel")], (0, 0), (170, 120), (280, 100), GREY, active=False, font=40),
        big_button("Exit", "EXIT", [mm("Exitscreen")], (0, 0), (470, 120), (280, 100), RED, active=False, font=40),
        promo,
        ui("MoreGames", (0, 0), (150, 470), (200, 60), [image("button", "#34495E", sliced=True),
                                                       button([call(ctl, "MainMenu", "MoreGames")])],
           [label("Label", "MORE GAMES", FILL, (0, 0), (0, 0), size=26, bold=True)]),
    ] + top_right + panels)

    loading_canvas = canvas("LoadingCanvas", 5, [
        ui("Back", FILL, (0, 0), (0, 0), [image("", INK)]),
        label("Title", "VADAZU HERO", (0.5, 0.5), (0, 140), (1200, 160), size=110, color=GOLD, bold=True),
        label("Tip", "Tip: chain three punches for a knock-back combo", (0.5, 0.5), (0, -30), (1400, 60), size=36,
              color="#C8D6E5"),
        ui("Bar", (0.5, 0.5), (0, -150), (1100, 56), [image("bar", "#1B1F2A", sliced=True),
                                                     comp("Slider", minValue=0, maxValue=100, wholeNumbers=True,
                                                          interactable=False, fillRect="MenuRoot/LoadingCanvas/Bar/Fill")],
           [ui("Fill", FILL, (0, 0), (-12, -12), [image("bar", GOLD, type="Filled", fillMethod="Horizontal",
                                                         fillAmount=0)])]),
        label("Label", "LOADING...", (0.5, 0.5), (0, -220), (600, 60), size=36, bold=True),
    ], active=False)

    menu_root = obj("MenuRoot", [comp("loadinBarMainMenu", mainmenuCanvas=MM, loadingCanvas="MenuRoot/LoadingCanvas",
                                      loadingSlider="MenuRoot/LoadingCanvas/Bar", loading_delay=1)],
                    [menu_canvas, loading_canvas])

    logo = canvas("LogoCanvas", 10, [
        ui("Back", FILL, (0, 0), (0, 0), [image("", "#070A14")]),
        ui("Badge", (0.5, 0.5), (0, 170), (260, 260), [image("circle", GOLD)], [
            ui("Shield", (0.5, 0.5), (0, 0), (170, 170), [image("shield", WHITE, preserveAspect=True)])]),
        label("Studio", "VADAZU GAMES", (0.5, 0.5), (0, -30), (1200, 130), size=96, color=WHITE, bold=True),
        label("Presents", "presents", (0.5, 0.5), (0, -110), (600, 50), size=36, color="#95A5A6"),
        ui("LoadObj", (0.5, 0.5), (0, -230), (900, 36), [image("bar", "#1B1F2A", sliced=True)], [
            # A round fill (the bar picture, filled) inside the track's round ends.
            ui("Filler", FILL, (0, 0), (-10, -10), [image("bar", GOLD, type="Filled", fillMethod="Horizontal",
                                                         fillAmount=0)])]),
    ], comps=[comp("LogoPresetation", mainCanvas="MenuRoot", loadobj="LogoCanvas/LoadObj",
                   loadingBarFiller="LogoCanvas/LoadObj/Filler")])

    privacy = canvas("PrivacyCanvas", 20, [
        ui("Back", FILL, (0, 0), (0, 0), [image("", "#000000D8")]),
        # Opaque: on a first start the logo and the menu run behind it, and must not show through its text.
        ui("Box", (0.5, 0.5), (0, 0), (1400, 720), [image("panel", PANEL[:7], sliced=True)], [
            label("Title", "PRIVACY POLICY", (0.5, 1), (0, -80), (1300, 100), size=62, color=GOLD, bold=True),
            label("Body", "Vadazu Hero keeps your progress on this device and shows ads.\n"
                          "Our ad partners may use a device identifier to choose ads.\n"
                          "Accept to play. A reset in the main menu wipes your data.",
                  (0.5, 0.5), (0, 40), (1300, 300), size=38, lineSpacing=1.25),
            big_button("Accept", "ACCEPT", [call("PrivacyCanvas", "PrivacyPolicy", "AcceptPolicy")], (0.5, 0), (220, 110),
                       (400, 130), GREEN),
            big_button("Decline", "DECLINE", [call("PrivacyCanvas", "PrivacyPolicy", "Exit")], (0.5, 0), (-220, 110),
                       (400, 130), GREY)]),
    ], comps=[comp("PrivacyPolicy", main=MM, Model="Models")])

    days = []
    for i, prize in enumerate([100, 150, 200, 250, 300, 400, 500]):
        days.append(ui("Day%d" % (i + 1), (0.5, 0.5), (-480 + i * 160, 40), (140, 190),
                       [image("panel", "#24365EFF" if i < 6 else "#6B4A12FF", sliced=True)], [
                           label("Name", "DAY %d" % (i + 1), (0.5, 1), (0, -30), (140, 40), size=26, bold=True),
                           ui("Coin", (0.5, 0.5), (0, 0), (62, 62), [image("coin", WHITE, preserveAspect=True)]),
                           label("Prize", str(prize), (0.5, 0), (0, 30), (140, 40), size=30, color=GOLD, bold=True),
                           ui("Claimed", FILL, (0, 0), (0, 0), [image("panel", "#000000A0", sliced=True)],
                              [ui("Check", (0.5, 0.5), (0, 0), (80, 80), [image("check", GREEN, preserveAspect=True)])],
                              active=False)]))
    reward = canvas("RewardCanvas", 12, [
        ui("Back", FILL, (0, 0), (0, 0), [image("", DIM)]),
        ui("Box", (0.5, 0.5), (0, 0), (1260, 640), [image("panel", PANEL, sliced=True)], [
            label("Title", "DAILY REWARD", (0.5, 1), (0, -70), (1100, 90), size=58, color=GOLD, bold=True)] + days + [
            label("Status", "", (0.5, 0), (0, 190), (1100, 50), size=34),
            big_button("Claim", "CLAIM", [call("RewardCanvas", "DailyReward", "Claim")], (0.5, 0), (-170, 90), (300, 110),
                       GREEN),
            big_button("Close", "CLOSE", [mm("closeRewaRd")], (0.5, 0), (170, 90), (300, 110), GREY)]),
    ], active=False, comps=[comp("DailyReward", days=["RewardCanvas/Box/Day%d" % (i + 1) for i in range(7)],
                                 claimButton="RewardCanvas/Box/Claim", status="RewardCanvas/Box/Status")])

    stars = [ui("Star%d" % i, (0.5, 0.5), (-300 + i * 150, 40), (130, 130),
                [image("star", GOLD, preserveAspect=True), button([call("RateCanvas", "RateUsStarManager", "OnClicked", "int", i)])])
             for i in range(5)]
    rate = canvas("RateCanvas", 12, [
        ui("Back", FILL, (0, 0), (0, 0), [image("", DIM)]),
        ui("Box", (0.5, 0.5), (0, 0), (1000, 600), [image("panel", PANEL, sliced=True)], [
            label("Title", "ENJOYING VADAZU HERO?", (0.5, 1), (0, -70), (940, 90), size=52, color=GOLD, bold=True)] + stars + [
            big_button("RateUs", "RATE US", [call("RateCanvas", "RateUsStarManager", "Rateus")], (0.5, 0), (-160, 90),
                       (300, 110), GREEN, font=46),
            # At the default size "WRITE US" broke into two lines that spilled out of the button.
            big_button("WriteUs", "WRITE US", [call("RateCanvas", "RateUsStarManager", "SendEmail")], (0.5, 0), (-160, 90),
                       (300, 110), BLUE, font=46),
            big_button("Later", "LATER", [mm("rateex")], (0.5, 0), (180, 90), (300, 110), GREY, font=46)]),
    ], active=False, comps=[comp("RateUsStarManager", stars=["RateCanvas/Box/Star%d" % i for i in range(5)],
                                 buttonRateUs="RateCanvas/Box/RateUs", buttonWriteUs="RateCanvas/Box/WriteUs")])

    popups = canvas("PopupCanvas", 14, [
        panel("NotEnough", "NOT ENOUGH COINS", (900, 520), [
            label("Body", "Finish missions or watch a video for free coins.", (0.5, 0.5), (0, 40), (800, 140), size=36),
            big_button("Ok", "OK", [shop("OK")], (0.5, 0), (0, 110), (340, 120), BLUE)]),
        ui("AdCountdown", FILL, (0, 0), (0, 0), [image("", "#000000C0"), comp("IntersentialLoadingScrean",
                                                                              m_loadingMessage="PopupCanvas/AdCountdown/Message")],
           [label("Message", "Loading ad in 3", (0.5, 0.5), (0, 0), (900, 100), size=56, bold=True)], active=False),
    ])

    story = story_root()
    objects = kept_services() + [services, music, camera, light_and_sky(), stage, models, showcase, controller,
                                 menu_root, logo, privacy, reward, rate, popups, story]
    return {"objects": objects}


def story_root():
    """The story: six staged pages on a street of the menu's city, its own camera, caption and skip."""
    pages = []
    actors = []
    palette = ["#B03A2E", "#2D3A8C", "#6B2D8C", "#1E8449", "#0F0F12"]

    def walker(name, colour, pos, rot=0, clip="idle"):
        return obj(name, [comp("Animation", clip=clip, clips=[clip]), comp("StickmanRenderer", color=colour)],
                   transform={"position": list(pos), "rotation": [0, rot, 0]})

    page_actors = [
        [mesh("Fountain", "Cylinder", (2.0, 0.6, 2.0), "#9FB7D9", (0, 0.3, 18)),
         walker("Citizen1", "#2D3A8C", (-2, 0, 16), 30, "walk"), walker("Citizen2", "#6B2D8C", (2.5, 0, 15), -40)],
        [walker("Mafia", "#B03A2E", (0, 0, 16), 90, "walk"), walker("Dealer", "#1E8449", (-1.5, 0, 17), -90, "walk"),
         walker("Cop", "#2D3A8C", (-3, 0, 15), -90, "walk")],
        [mesh("Lab", "Box", (6, 3, 4), "#DDE5F0", (0, 1.5, 20)), walker("Scientist", WHITE, (-1.5, 0, 16.5), 20),
         walker("RuzurOvo", "#0F0F12", (1.0, 0, 16.5), -20, "ready")],
        [walker("Soldier", "#0F0F12", (-1, 0, 16), 60, "punch1"), walker("Target", "#B03A2E", (1.5, 0, 16), -60, "thug_idle"),
         walker("Hero", "#0F0F12", (0, 0, 18), 180, "ready")],
        [walker("Released", "#0F0F12", (-3, 0, 16), 90, "walk")],
        [walker("Standing", "#0F0F12", (0, 0, 16), 180, "success")],
    ]
    times = [5.0, 6.0, 5.0, 5.0, 4.5, 3.5]
    # Page 0's camera glides 0.1 a frame towards its look point: far enough back to take the page.
    cams = [(0, 3.5, -12), (0, 2.2, 9), (0, 2.0, 10), (0, 2.0, 10), (0, 1.8, 9), (0, 1.7, 12)]
    for p in range(6):
        actors.append(obj("Page%dActors" % p, children=page_actors[p]))
        pages.append({"scene": "Page %d" % p, "Actors": "StoryRoot/Pages/Page%dActors" % p,
                      "camPosition": "StoryRoot/Points/Cam%d" % p, "lookPoint": "StoryRoot/Points/Look%d" % p,
                      "time": times[p]})
    points = []
    for p in range(6):
        points.append(obj("Cam%d" % p, transform={"position": list(cams[p])}))
        points.append(obj("Look%d" % p, transform={"position": [0, 1.2, 16 if p != 0 else 9]}))
    story_canvas = canvas("StoryCanvas", 8, [
        ui("Caption", (0.5, 0), (0, 150), (1500, 200), [image("panel", "#0B1020D8", sliced=True)],
           [label("Text", "", FILL, (0, 0), (-80, -40), size=40, align="MiddleCenter")]),
        big_button("Skip", "SKIP", [call("StoryRoot", "StoryScene", "skipStory")], (1, 1), (-170, -80), (260, 100), GREY,
                   font=44),
        label("Chapter", "THE ORIGIN", (0.5, 1), (0, -70), (900, 90), size=60, color=GOLD, bold=True,
              outline=3, outlineColor="#1A1200E6"),  # over pale walls it needs an edge to read
    ])
    multi = obj("MultiCam", children=[obj("Rig0"), obj("Rig1"), obj("Orbit", [comp("Camera", fieldOfView=45, depth=2)],
                                                                     transform={"position": [0, 2.0, 22]})],
                active=False)
    return obj("StoryRoot", [comp("StoryScene", Camera="StoryRoot/StoryCamera", panel="StoryRoot/StoryCanvas/Caption",
                                  multiCam="StoryRoot/MultiCam", SceneNum=pages)], [
        obj("StoryCamera", [comp("Camera", fieldOfView=45, depth=1)], transform={"position": [0, 2.5, 8]}),
        multi, obj("Pages", children=actors), obj("Points", children=points), story_canvas,
        obj("Street", children=[mesh("Road", "Box", (40, 0.05, 8), "#5E6169", (0, 0, 16), shadows=False),
                                mesh("Walk", "Box", (40, 0.1, 3), "#A8A39A", (0, 0.05, 21.5), shadows=False)]),
    ], active=False)


# ---- the level select ----

def level_marks():
    """A level button's marks, shown by the level select from the stored progress: a green tick on a
    level passed, a pulsing ring round the one to play next."""
    pulse = [{"time": 0, "scale": [1, 1, 1]}, {"time": 0.6, "scale": [1.06, 1.06, 1]}]
    return [
        ui("Next", FILL, (0, 0), (44, 44), [image("ring", WHITE, raycastTarget=False),
                                            comp("UIAnimation", clips=[{"name": "Pulse", "keys": pulse,
                                                                        "wrap": "PingPong"}],
                                                 clip="Pulse", playAutomatically=True)], active=False),
        ui("Done", (1, 1), (-28, -28), (92, 92), [image("circle", WHITE, raycastTarget=False)],
           [ui("Check", FILL, (0, 0), (-30, -30), [image("check", WHITE, raycastTarget=False, preserveAspect=True)])],
           active=False),
    ]


def level_select():
    ctl = "LevelSelect"
    cl = lambda op, kind=None, v=None: call(ctl, "CLManager", op, kind, v)
    buttons = []
    for i in range(11):
        row, col = divmod(i, 6)
        x = -750 + col * 300 if row == 0 else -600 + col * 300
        y = 110 - row * 300
        buttons.append(ui("Level%d" % i, (0.5, 0.5), (x, y), (240, 240),
                          [image("button_circle", GOLD if i < 10 else "#8E44AD"), button([cl("setLevel", "int", i)])],
                          [label("Number", str(i + 1) if i < 10 else "FREE", FILL, (0, 0), (0, 0),
                                 size=96 if i < 10 else 54, color=INK if i < 10 else WHITE, bold=True, shadow=False)]
                          + level_marks()))
    icons = ["button_circle"] * 11
    return {"objects": kept_services() + [
        obj("LevelMusic", [comp("SceneMusic", music="MenuMusic")]),
        obj("Main Camera", [comp("Camera", clearFlags="SolidColor", backgroundColor="#16213E"), comp("AudioListener")],
            tag="MainCamera"),
        obj(ctl, [comp("AudioSource", playOnAwake=False),
                  comp("CLManager", ScoreTxt2="LevelCanvas/Coins/Score", levelIcons=icons,
                       container="LevelCanvas/Levels", lockImage="lock")]),
        canvas("LevelCanvas", 0, [
            ui("Back", FILL, (0, 0), (0, 0), [image("", "#16213E")]),
            ui("Band", (0, 1, 1, 1), (0, -110), (0, 220), [image("", "#0F1830")]),
            label("Title", "SELECT A MISSION", (0.5, 1), (0, -110), (1200, 130), size=88, color=GOLD, bold=True,
                  outline=3, outlineColor="#1A1200E6"),
            coin_box("Coins", "Score", (1, 1), (-230, -110)),
            icon_button("BackButton", "back", [cl("backscene")], (0, 1), (100, -110), 120, PANEL_LIGHT),
            icon_button("Rate", "star", [cl("Ratus")], (0, 1), (250, -110), 120, PANEL_LIGHT),
            ui("Levels", (0.5, 0.5), (0, -60), (1700, 700), [], buttons),
            label("Hint", "Finish a mission to open the next one", (0.5, 0), (0, 70), (1200, 60), size=34,
                  color="#C8D6E5"),
        ]),
    ]}


# ---- the loading scene ----

def loading():
    return {"objects": kept_services() + [
        obj("LoadingMusic", [comp("SceneMusic", music="GameOverMusic")]),
        obj("Main Camera", [comp("Camera", clearFlags="SolidColor", backgroundColor="#070A14"), comp("AudioListener")],
            tag="MainCamera"),
        obj("Loader", [comp("loadingscene", loadobj="LoadingCanvas/LoadObj", levelName="MainScene",
                            loadingBarFiller="LoadingCanvas/LoadObj/Bar/Filler")]),
        canvas("LoadingCanvas", 0, [
            ui("Back", FILL, (0, 0), (0, 0), [image("", "#070A14")]),
            label("Title", "VADAZU HERO", (0.5, 0.5), (0, 160), (1300, 170), size=120, color=GOLD, bold=True,
                  outline=4, outlineColor="#1A1200E6"),
            ui("LoadObj", FILL, (0, 0), (0, 0), [], [
                label("Tip", "Tip: swing on the rope to cross the city in seconds", (0.5, 0.5), (0, -10), (1500, 60),
                      size=38, color="#C8D6E5"),
                ui("Bar", (0.5, 0.5), (0, -140), (1200, 56), [image("bar", "#1B1F2A", sliced=True)], [
                    # A round fill (the bar picture, filled) inside the track's round ends.
                    ui("Filler", FILL, (0, 0), (-12, -12), [image("bar", GOLD, type="Filled", fillMethod="Horizontal",
                                                                 fillAmount=0)])]),
                label("Label", "LOADING THE CITY...", (0.5, 0.5), (0, -220), (900, 60), size=40, bold=True),
            ]),
        ]),
    ]}


# ---- templates ----

def sound_manager():
    return obj("SoundManager", [comp("AudioManager"), comp("AppSoundManager")], transform={"position": [100, 100, 100]})


def mushroom():
    return obj("MenuMushroom", transform={"scale": [0.7, 0.7, 0.7]}, children=[
        mesh("Stem", "Cylinder", (0.16, 0.3, 0.16), "#F4ECD8", (0, 0.15, 0)),
        mesh("Cap", "Sphere", (0.42, 0.24, 0.42), "#D62E2E", (0, 0.32, 0)),
        mesh("Spot", "Sphere", (0.1, 0.05, 0.1), WHITE, (0.08, 0.43, 0.05)),
    ])


def main():
    out = vzcontent.out_dir(__doc__)
    scene = lambda rel, what, data: vzcontent.write(out, rel, data, what, __file__, one_line_objects=True)
    scene("scenes/MainMenu.json", "The main menu: privacy, logo, loading bar, hero carousel and shop, modes, daily "
          "reward, rate-us, the story.", main_menu())
    scene("scenes/CrazyLevelScene.json", "The level select: eleven missions, open up to the highest reached.",
          level_select())
    scene("scenes/Loading.json", "The loading scene: the gameplay scene loaded in the background.", loading())
    vzcontent.write(out, "templates/SoundManager.json", sound_manager(), "The kept sound manager every front-end scene "
                    "places.", __file__)
    vzcontent.write(out, "templates/MenuMushroom.json", mushroom(), "A mushroom of the menu's stage.", __file__)


if __name__ == "__main__":
    main()
