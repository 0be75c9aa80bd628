#!/usr/bin/env python3
"""Writes the gameplay scene's vehicles part and the city car template.

    python3 tools/content/vehicles.py [--out DIR]      (DIR defaults to the repository's content/)

Writes DIR/scenes/MainScene.vehicles.json (traffic, routes, the car missions' chase cars and zones, the
hero's cars, the flying form, the driving camera and the vehicle HUD) and DIR/templates/CityCar.json.
The same recipe always gives the same bytes.
"""
import math

from vzcontent import GM, vec
import loadout
import vzcontent

SCENE_PART = "MainScene.vehicles.json"
LANE = 3.0  # lane centre from the street's centreline (content/scenes/CITY.md: streets are 12 m wide)
NO_MAP_ICONS = vzcontent.all_layers_but("Minimap")  # cameras other than the map's leave out its icons

WHITE = [1, 1, 1, 1]
HUD_BACK = [0.0, 0.0, 0.0, 0.45]


def obj(name, pos=None, rot=None, components=(), children=(), tag=None, layer=None, active=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if not active:
        o["active"] = False
    t = {}
    if pos is not None:
        t["position"] = vec(*pos)
    if rot is not None:
        t["rotation"] = vec(*rot)
    if t:
        o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_, enabled=True, **fields):
    c = {"type": type_}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def mesh(shape, size, color, center=(0, 0, 0), **extra):
    f = {"mesh": shape, "size": vec(*size), "color": color}
    if any(center):
        f["center"] = vec(*center)
    f.update(extra)
    return comp("MeshRenderer", **f)


# ---------------------------------------------------------------------------------------------------
# The car template: a body on four wheel colliders, the car kit, the traffic brain, the game's car
# part, a detector zone in front, a vehicle zone around it, the "Pointer" marker and the guidance arrow.
# ---------------------------------------------------------------------------------------------------
WHEELS = [("FL", -0.85, 1.35), ("FR", 0.85, 1.35), ("RL", -0.85, -1.35), ("RR", 0.85, -1.35)]


def city_car():
    wheels, models = [], []
    for n, x, z in WHEELS:
        wheels.append(obj("Wheel" + n, (x, 0.55, z), components=[
            comp("WheelCollider", radius=0.38, suspensionDistance=0.3, mass=20)]))
        models.append(obj("Wheel%sModel" % n, (x, 0.38, z), components=[
            mesh("Cylinder", (0.76, 0.3, 0.76), "#1E1E1E")], children=[
            obj("Tyre", rot=(0, 0, 90), components=[mesh("Cylinder", (0.76, 0.3, 0.76), "#1E1E1E")])]))
    # The tyre model lies on its side inside the spinning pose object.
    for m in models:
        m["components"] = []
    kit = dict(frontLeft="WheelFL", frontRight="WheelFR", rearLeft="WheelRL", rearRight="WheelRR",
               frontLeftModel="WheelFLModel", frontRightModel="WheelFRModel",
               rearLeftModel="WheelRLModel", rearRightModel="WheelRRModel", engineSound="CityCar")
    return obj("CityCar", tag="Vehicle", layer="Vehicle", components=[
        comp("Rigidbody", mass=1200, angularDrag=0.5, centerOfMass=[0, 0.1, 0]),
        comp("BoxCollider", size=[1.9, 0.9, 4.2], center=[0, 0.85, 0]),
        comp("AudioSource", clip="car_engine", loop=True, playOnAwake=False, volume=0.5),
        comp("CarControllerC", enabled=False, **kit),
        comp("CarAI", movementSpeed=7000, maxVelocity=9, rotateSpeed=3),
        comp("CarControl", crashSound="impact"),
        comp("Manager"),
    ], children=[
        obj("Body", components=[mesh("Box", (1.9, 0.8, 4.2), "#C0392B", (0, 0.85, 0))]),
        obj("Cabin", (0, 1.25, -0.3), components=[mesh("Box", (1.7, 0.7, 2.2), "#3D5166", (0, 0.35, 0))]),
        obj("Lights", (0, 0.95, 2.11), components=[mesh("Box", (1.5, 0.15, 0.04), "#FFF5C0", emissive="#FFF0A0")]),
        *wheels, *models,
        obj("DriveZone", tag="Vehicle", layer="Trigger", components=[
            comp("BoxCollider", isTrigger=True, size=[5.5, 2.2, 7.5], center=[0, 1.1, 0])]),
        obj("Detector", layer="Trigger", components=[
            comp("BoxCollider", isTrigger=True, size=[2.6, 2.0, 5.0], center=[0, 1.0, 4.8]), comp("StopOnDetect")]),
        obj("Pointer", (0, 3.4, 0), rot=(180, 0, 0), components=[mesh("Cone", (0.8, 1.0, 0.8), "#FFD23F", unlit=True)]),
        # The guidance arrow turns its object towards the goal; the cone inside lies along it.
        obj("ArrowObject", (0, 2.6, 0), active=False, components=[comp("arrow")], children=[
            obj("Cone", rot=(90, 0, 0), components=[mesh("Cone", (0.45, 1.2, 0.45), "#39D353", unlit=True)])]),
    ])


# ---------------------------------------------------------------------------------------------------
# Routes: loops round blocks in the lanes (traffic keeps to the right). A loop round the rectangle
# x0..x1, z0..z1 runs anticlockwise in the outer lanes or clockwise in the inner ones.
# ---------------------------------------------------------------------------------------------------
def loop_points(x0, x1, z0, z1, clockwise, step=26.0):
    if clockwise:
        x0, x1, z0, z1 = x0 + LANE, x1 - LANE, z0 + LANE, z1 - LANE
        corners = [(x0, z0), (x0, z1), (x1, z1), (x1, z0)]
    else:
        x0, x1, z0, z1 = x0 - LANE, x1 + LANE, z0 - LANE, z1 + LANE
        corners = [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
    pts = []
    for i in range(4):
        (ax, az), (bx, bz) = corners[i], corners[(i + 1) % 4]
        n = max(1, int(round(max(abs(bx - ax), abs(bz - az)) / step)))
        for k in range(n):
            pts.append((ax + (bx - ax) * k / n, az + (bz - az) * k / n))
    return pts


def heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


# Loops clear of the car missions' chase streets (x = 52 and x = -104 northwards, z = 104) and of the
# tutorial's street (x = 0 north of the home) and of the harbour's warehouses. All run anticlockwise: every turn is a wide left turn
# across the crossing (a right turn from the inner lane would cut the kerb), and two loops that share a
# street always drive it in opposite lanes.
LOOPS = [(-52, 0, -156, -104, False), (0, 52, -156, -104, False), (-104, -52, -156, -104, False),
         (104, 156, -52, 0, False), (104, 156, 52, 104, False), (-156, -104, -156, -104, False)]
COLOURS = ["#2E86DE", "#F4C430", "#27AE60", "#8E44AD", "#E67E22", "#ECF0F1", "#16A085", "#D35400"]
CARS_PER_LOOP = 4


def route_object(name, pts):
    return obj(name, children=[obj("P%02d" % i, (x, 0, z)) for i, (x, z) in enumerate(pts)])


def car_instance(name, pos, yaw, colour, route=None, index=0, ai_enabled=True, **ai):
    fields = dict(ai)
    if route:
        fields["spline"] = route
        fields["currentIndx"] = index
    o = {"template": "CityCar", "name": name, "transform": {"position": vec(*pos), "rotation": vec(0, yaw, 0)},
         "components": [{"type": "CarAI", "enabled": ai_enabled, "fields": fields}] if (fields or not ai_enabled) else [],
         "overrides": {"Body": {"components": [{"type": "MeshRenderer", "fields": {"color": colour}}]}}}
    if not o["components"]:
        del o["components"]
    return o


def traffic():
    routes, cars = [], []
    n = 0
    for li, (x0, x1, z0, z1, cw) in enumerate(LOOPS):
        pts = loop_points(x0, x1, z0, z1, cw)
        rname = "Route%d" % (li + 1)
        routes.append(route_object(rname, pts))
        for k in range(CARS_PER_LOOP):
            i = (k * len(pts)) // CARS_PER_LOOP
            a, b = pts[i], pts[(i + 1) % len(pts)]
            n += 1
            cars.append(car_instance("TrafficCar%02d" % n, (a[0], 0.2, a[1]), heading(a, b),
                                     COLOURS[n % len(COLOURS)], "Routes/" + rname, (i + 1) % len(pts)))
    return obj("Routes", children=routes), obj("Traffic", children=cars)


# ---------------------------------------------------------------------------------------------------
# The car missions: a chase car on its escape route to its "DeadPoint", the hero's car parked beside
# the mission's start, the delivery zone and a parking zone in the parking lot.
# ---------------------------------------------------------------------------------------------------
def zone(name, pos, size, tag=None, colour="#39D353", mark=False):
    comps = [comp("BoxCollider", isTrigger=True, size=list(size), center=[0, size[1] / 2, 0]),
             mesh("Cylinder", (size[0], 0.05, size[2]), colour, alpha=0.45, castShadows=False)]
    if mark:
        comps.append(comp("MinimapItem", color=[0.22, 0.83, 0.33, 1]))
    return obj(name, pos, components=comps, tag=tag, layer="Trigger")


def chase(name, mission, start, escape, colour, hero_car, group):
    route = [start] + escape
    pts = route_object("Route", route[1:])
    car = car_instance(name, (start[0], 0.2, start[1]), heading(start, route[1]), colour, "CarMissions/%s/Route" % group,
                       0, chaser=True, buttons="CarMissions/ChaseGate", maxVelocity=11, movementSpeed=8000)
    car["components"].append({"type": "MinimapItem", "fields": {"color": [0.9, 0.2, 0.2, 1], "shape": "Box"}})
    dead = escape[-1]
    parked = car_instance("HeroCar%d" % mission, (hero_car[0], 0.2, hero_car[1]), 0, "#1F3A93", ai_enabled=False)
    # The group shows only in its own mission (the car-mission hooks switch it).
    return obj(group, children=[pts, car, zone("DeadPoint", (dead[0], 0, dead[1]), (12, 3, 12), colour="#E74C3C")]), parked


def car_missions():
    mafia_group, mafia_ride = chase("MafiaCar", 1, (55, -30), [(55, 10), (55, 50), (55, 90), (50, 107), (10, 107),
                                                                       (-30, 107), (-70, 107)],
                                          "#111111", (55, -52), "Mafia")
    robbers_group, robbers_ride = chase("RobbersCar", 6, (-101, -30), [(-101, 10), (-101, 50), (-101, 90),
                                                                                (-96, 101), (-60, 101), (-25, 101)],
                                                 "#7F8C8D", (-101, -44), "Robbers")
    return obj("CarMissions", children=[
        obj("ChaseGate", active=False),
        mafia_group, robbers_group, mafia_ride, robbers_ride,
        zone("SuccessDestination", (-26, 0, -16), (10, 3, 10), mark=True),
        zone("ParkingZone", (-26, 0, -38), (10, 3, 8), tag="Parking", colour="#3498DB"),
    ])


# ---------------------------------------------------------------------------------------------------
# The flying form, its camera and the driving camera
# ---------------------------------------------------------------------------------------------------
def flying_robot():
    return obj("FlyingRobot", (0, 12, -20), active=False, tag="Player", layer="Player", components=[
        comp("Rigidbody", mass=80, useGravity=False, angularDrag=4, constraints=112),
        comp("SphereCollider", radius=1.2),
        comp("FlightCraftC"),
        comp("FlightWeaponsC", weapons=[{"name": "Bolts", "projectile": {"template": "EnergyBolt"}, "interval": 0.3,
                                          "speed": 60}], muzzle="FlyingRobot/Muzzle"),
        comp("PlayerControllers"),
        comp("playerparking", car="FlyingRobot/CarModel", robo="FlyingRobot/RoboModel", target="FlyingRobot/Muzzle",
             particlers={"template": "BoltSpark"}),
        comp("Manager"),
        comp("FlightOnDead"),
        comp("AudioSource", clip="robot_jet", loop=True, volume=0.4),
    ], children=[
        obj("CarModel", components=[mesh("Box", (1.8, 0.7, 3.6), "#2D3A8C", (0, 0, 0))], children=[
            obj("Wing", components=[mesh("Box", (5.0, 0.12, 1.2), "#5DADE2", (0, 0, -0.3))]),
            obj("Cockpit", (0, 0.45, 0.3), components=[mesh("Sphere", (1.0, 0.6, 1.4), "#85C1E9")])]),
        obj("RoboModel", active=False, components=[mesh("Capsule", (1.0, 2.2, 1.0), "#2D3A8C"), comp("roboscript")], children=[
            obj("Head", (0, 1.4, 0), components=[mesh("Sphere", (0.8, 0.8, 0.8), "#D5DBDB")])]),
        obj("Muzzle", (0, 0, 2.4)),
        obj("Arrow", (0, 2.2, 0), components=[comp("arrow", destination="TargetPoint")], children=[
            obj("Cone", rot=(90, 0, 0), components=[mesh("Cone", (0.5, 1.4, 0.5), "#39D353", unlit=True)])]),
        obj("Particle", (0, -0.6, -1.8), components=[mesh("Sphere", (0.6, 0.6, 0.9), "#FF9F1C", additive=True, unlit=True)]),
        obj("CamRot", (9, 4, 9), active=False, components=[comp("Camera", fieldOfView=55, cullingMask=NO_MAP_ICONS, depth=1)]),
    ])


def cameras():
    robo_cam = obj("RoboCamera", tag="MainCamera", active=False, components=[
        comp("Camera", fieldOfView=62, farClipPlane=600, cullingMask=NO_MAP_ICONS),
        comp("AudioListener"),
        comp("CarCameraC", target="FlyingRobot", distance=14, height=5, lookHeight=0, collisionLayers=["Building"])])
    drive_cam = obj("DrivingCamera", tag="MainCamera", active=False, components=[
        comp("Camera", fieldOfView=62, farClipPlane=600, cullingMask=NO_MAP_ICONS),
        comp("AudioListener"),
        comp("CarCameraC")])
    return robo_cam, drive_cam


# ---------------------------------------------------------------------------------------------------
# The vehicle HUD: the form buttons, the car controls and the flying form's controls
# ---------------------------------------------------------------------------------------------------
rect = vzcontent.rect


def icon(sprite, inset, turn=0):
    # `turn` (degrees about the screen's normal) points a picture the other way: the right arrow is the
    # left one turned round, so the two are mirror images.
    return obj("Icon", layer="UI", rot=(0, 0, turn) if turn else None, components=[rect((0, 0), (1, 1), (0, 0), (-inset, -inset)),
                                               comp("Image", sprite=sprite, color=WHITE, raycastTarget=False)])


def label(text, size=30, extra=0):
    # `extra` widens the caption beyond its button, so a two-word caption stays on one line. Outlined and
    # shadowed as the HUD's other captions, so it reads over a bright wall too.
    return obj("Label", layer="UI", components=[rect((0, 0), (1, 0), (0, -24), (extra, 40)),
                                                comp("Text", text=text, fontSize=size, color=WHITE, alignment="MiddleCenter",
                                                     outline=2, shadowOffset=[0, -3])])


# The form buttons stand 190 apart (Fly or Walk, Drive or Leave car): captions 174 wide leave a gap.
FORM_CAPTION_EXTRA = 44


def form_button(name, pos, sprite, colour, op, caption, active=True):
    # Left of the minimap, under the pause and info buttons: clear of the fight and car controls.
    return obj(name, layer="UI", active=active, components=[
        rect((1, 1), (1, 1), pos, (130, 130)), comp("Image", sprite="button_circle", color=colour),
        comp("Button", onClick=[{"target": GM, "component": "Tranformation", "operation": op}])],
        children=[icon(sprite, 52), label(caption, extra=FORM_CAPTION_EXTRA)])


def letter(text):
    # A road sign's letter where no picture fits (the handbrake's "P").
    return obj("Icon", layer="UI", components=[rect((0, 0), (1, 1), (0, 8), (0, 0)),
                                               comp("Text", text=text, fontSize=64, color=WHITE, alignment="MiddleCenter")])


def touch(name, pos, size, anchor, sprite, colour, component, caption, sign=None, turn=0):
    return obj(name, layer="UI", components=[rect(anchor, anchor, pos, size), comp("Image", sprite="button", color=colour,
                                                                                   type="Sliced"), component],
               children=[icon(sprite, 40, turn) if sprite else letter(sign) if sign else obj("Pad", layer="UI"),
                         label(caption, 26)])


def hud():
    forms = obj("VehicleHud", layer="UI", components=[comp("Canvas", sortingOrder=4, fitReference=True, safeArea=True), rect((0, 0), (1, 1), (0, 0), (0, 0))],
                children=[
        form_button("Fly", (-530, -250), "robot", [0.36, 0.68, 0.89, 1], "flySetting", "Fly"),
        form_button("Walk", (-530, -250), "play", [0.24, 0.72, 0.36, 1], "walkSetting", "Walk", active=False),
        form_button("Drive", (-720, -250), "car", [0.96, 0.55, 0.16, 1], "sitInVehicle", "Drive", active=False),
        form_button("WalkFromDrive", (-720, -250), "back", [0.86, 0.24, 0.24, 1], "getOutOfVehicle", "Leave car",
                    active=False),
        # Under the Fly button for a moment when there is no clear air for the flying form.
        obj("NoRoom", layer="UI", active=False, components=[
            rect((1, 1), (1, 1), (-530, -380), (460, 64)), comp("Image", sprite="panel", color=[0, 0, 0, 0.6], type="Sliced",
                                                                raycastTarget=False)],
            children=[obj("Text", layer="UI", components=[rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                                          comp("Text", text="No room to fly here", fontSize=30, color=WHITE,
                                                               alignment="MiddleCenter")])]),
    ])
    car = obj("CarControls", layer="UI", active=False, components=[comp("Canvas", sortingOrder=2, fitReference=True, safeArea=True),
                                                                   rect((0, 0), (1, 1), (0, 0), (0, 0))], children=[
        touch("SteerLeft", (170, 200), (200, 200), (0, 0), "back", HUD_BACK, comp("CarPedalC", axis="Horizontal", value=-1),
              "Left"),
        touch("SteerRight", (400, 200), (200, 200), (0, 0), "back", HUD_BACK, comp("CarPedalC", axis="Horizontal", value=1),
              "Right", turn=180),
        touch("Gas", (-170, 250), (180, 300), (1, 0), "plus", [0.24, 0.72, 0.36, 0.8], comp("CarPedalC", axis="Vertical",
                                                                                              value=1), "Gas"),
        touch("BrakePedal", (-380, 200), (180, 200), (1, 0), "minus", [0.86, 0.24, 0.24, 0.8],
              comp("CarPedalC", axis="Vertical", value=-1), "Brake"),
        touch("Handbrake", (-380, 420), (180, 120), (1, 0), "", HUD_BACK, comp("TouchButton", buttonName="Brake"),
              "Handbrake", sign="P"),
    ])
    fly = obj("FlyingControls", layer="UI", active=False, components=[comp("Canvas", sortingOrder=2, fitReference=True, safeArea=True),
                                                                      rect((0, 0), (1, 1), (0, 0), (0, 0))], children=[
        obj("FlyStick", layer="UI", components=[rect((0, 0), (0, 0), (270, 330), (340, 340)),
                                                comp("Image", sprite="joystick_base", color=WHITE),
                                                comp("Joystick", knob="FlyingControls/FlyStick/Knob")], children=[
            obj("Knob", layer="UI", components=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (130, 130)),
                                                comp("Image", sprite="joystick_knob", color=WHITE)])]),
        touch("FireButton", (-230, 250), (230, 230), (1, 0), "shoot", [1, 0.4, 0.3, 0.9], comp("TouchButton",
                                                                                             buttonName="Fire5"), "Fire"),
        obj("FlyBrake", layer="UI", components=[rect((1, 0), (1, 0), (-480, 150), (150, 150)),
                                                comp("Image", sprite="button_circle", color=[0.3, 0.65, 1, 1]),
                                                comp("Button", onClick=[{"target": GM, "component": "Tranformation",
                                                                         "operation": "brake"}])],
            children=[icon("hover", 60), label("Brake")]),
        obj("WeaponSwitch", layer="UI", components=[rect((1, 0), (1, 0), (-455, 395), (150, 150)),
                                                    comp("Image", sprite="button_circle", color=[0.62, 0.35, 0.95, 1]),
                                                    comp("Button", onClick=[{"target": GM,
                                                                             "component": "Tranformation",
                                                                             "operation": "weaponSwitch"}])],
            children=[icon("refresh", 60), label("Weapon")]),
        # The one-time change of the flying car into the robot.
        obj("RobotButton", layer="UI", components=[rect((1, 0), (1, 0), (-180, 480), (130, 130)),
                                                   comp("Image", sprite="button_circle", color=[0.36, 0.68, 0.89, 1]),
                                                   comp("Button", onClick=[{"target": "FlyingRobot",
                                                                            "component": "playerparking",
                                                                            "operation": "switchrobo"}])],
            children=[icon("robot", 52), label("Robot")]),
    ])
    return forms, car, fly


def scene():
    routes, cars = traffic()
    robo_cam, drive_cam = cameras()
    forms, car_hud, fly_hud = hud()
    return {"objects": [routes, cars, car_missions(), flying_robot(), robo_cam, drive_cam, forms, car_hud, fly_hud]}


# The game manager's form switcher and car-mission hooks (mainscene.py puts them on its object).
MANAGER_COMPONENTS = [
    {"type": "Tranformation", "fields": {
        "Fly": "VehicleHud/Fly", "Walk": "VehicleHud/Walk", "Drive": "VehicleHud/Drive",
        "WalkFromDrive": "VehicleHud/WalkFromDrive", "flyingCtrlCanvas": "FlyingControls",
        "MainControl": "OtherButtonsCanvas", "rccCanvas": "CarControls", "drivingCam": "DrivingCamera",
        "flyingRobo": ["FlyingRobot"], "Cameras": ["RoboCamera"], "formButtons": "VehicleHud",
        "hudCanvas": "HudCanvas", "RopeButton": loadout.POWERS_CANVAS + "/RopeButton",
        "Aim": loadout.POWERS_CANVAS + "/Aim", "walkingButtons": [loadout.POWERS_CANVAS + "/SpecialButton"],
        "noRoomHint": "VehicleHud/NoRoom"}},
    {"type": "PlayerTriggerEvents", "fields": {
        "destination": "CarMissions/SuccessDestination", "successPoints": ["CarMissions/SuccessDestination"],
        "mafiaCar": "CarMissions/Mafia", "robbersCar": "CarMissions/Robbers", "chaseGate": "CarMissions/ChaseGate"}},
]


def main():
    out = vzcontent.out_dir(__doc__)
    vzcontent.write(out, "scenes/" + SCENE_PART, scene(),
                    "The gameplay scene's vehicles: traffic and routes, the car missions, the flying form, the vehicle HUD.",
                    __file__)
    vzcontent.write(out, "templates/CityCar.json", city_car(),
                    "A city car: drivable by the hero (car kit), self-driving on a route (CarAI), with its zones.",
                    __file__)


if __name__ == "__main__":
    main()
