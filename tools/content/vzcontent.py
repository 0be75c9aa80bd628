"""The content generators' shared pieces: scene objects, meshes, UI rects, images and texts, the layer
names, the district's street grid, the command line and writing a content file with its header.

A generator is a script beside this module (tools/content/NAME.py) that takes --out DIR and writes only
below DIR; tools/content/generate.py runs them all.
"""
import argparse
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CONTENT = os.path.join(ROOT, "content")

# ---------------------------------------------------------------------------------------------------
# Layers: the fixed layer numbers every scene may use (engine/core/Layers.cpp).
# ---------------------------------------------------------------------------------------------------
LAYERS = {"Default": 0, "TransparentFX": 1, "Ignore Raycast": 2, "Water": 4, "UI": 5, "Building": 8,
          "Player": 9, "Enemy": 10, "Ground": 11, "Vehicle": 12, "Minimap": 13, "Trigger": 14, "Ally": 15}


def signed32(mask):
    """A 32-bit mask as the signed number a camera's culling mask takes."""
    mask &= 0xFFFFFFFF
    return mask - (1 << 32) if mask >= 1 << 31 else mask


def layer_mask(*names):
    mask = 0
    for n in names:
        mask |= 1 << LAYERS[n]
    return signed32(mask)


def all_layers_but(*names):
    return signed32(~layer_mask(*names))


# ---------------------------------------------------------------------------------------------------
# The district's street grid (content/scenes/CITY.md): centrelines every 52 m, 40 m blocks between them.
# ---------------------------------------------------------------------------------------------------
PITCH = 52.0
STREET = 12.0
BLOCK = 40.0
LINES = [-156.0, -104.0, -52.0, 0.0, 52.0, 104.0, 156.0]
KERB = 0.2  # the sidewalks' height

# A character controller rests its capsule this far above what it stands on (its skin width): the capsule
# is raised by as much, so the feet of the model touch the ground.
SKIN = 0.08


def block_centre(i, k):
    return -130.0 + PITCH * i, -130.0 + PITCH * k


# The stickman rig the hero, the companions and the gangs share: joint, parent, bind offset
# (content/anim/README.md).
JOINTS = [
    ("Hips", None, (0, 1.0, 0)), ("Spine", "Hips", (0, 0.15, 0)), ("Chest", "Spine", (0, 0.23, 0)),
    ("Neck", "Chest", (0, 0.12, 0)), ("Head", "Neck", (0, 0.15, 0)),
    ("UpperArm.L", "Chest", (0.18, 0.08, 0)), ("LowerArm.L", "UpperArm.L", (0, -0.28, 0)),
    ("Hand.L", "LowerArm.L", (0, -0.26, 0)),
    ("UpperArm.R", "Chest", (-0.18, 0.08, 0)), ("LowerArm.R", "UpperArm.R", (0, -0.28, 0)),
    ("Hand.R", "LowerArm.R", (0, -0.26, 0)),
    ("UpperLeg.L", "Hips", (0.10, -0.05, 0)), ("LowerLeg.L", "UpperLeg.L", (0, -0.45, 0)),
    ("Foot.L", "LowerLeg.L", (0, -0.45, 0)),
    ("UpperLeg.R", "Hips", (-0.10, -0.05, 0)), ("LowerLeg.R", "UpperLeg.R", (0, -0.45, 0)),
    ("Foot.R", "LowerLeg.R", (0, -0.45, 0)),
]


def joint_chain(joint):
    """The joints from the rig's root down to `joint`, each with its bind offset."""
    parents = {j: (p, off) for j, p, off in JOINTS}
    chain = []
    while joint:
        parent, offset = parents[joint]
        chain.insert(0, (joint, offset))
        joint = parent
    return chain


# ---------------------------------------------------------------------------------------------------
# Numbers and world objects. nd is how many decimals a generator keeps (None: the values as given).
# ---------------------------------------------------------------------------------------------------
def r(v, nd=3):
    return v if nd is None else round(v, nd)


def vec(*v, nd=3):
    return [r(x, nd) for x in v]


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def mesh(shape, size, color, center=(0, 0, 0), nd=3, **extra):
    """Sizes are the drawn width, height and depth; the unit cylinder and capsule are 2 high."""
    if shape in ("Cylinder", "Capsule"):
        size = (size[0], size[1] / 2.0, size[2])
    f = {"mesh": shape, "size": vec(*size, nd=nd), "color": color}
    if any(center):
        f["center"] = vec(*center, nd=nd)
    f.update(extra)
    return {"type": "MeshRenderer", "fields": f}


def obj(name, pos=None, components=(), children=(), rot=None, scale=None, tag=None, layer=None, active=True,
        yaw=0, nd=3):
    """A scene object; a position or rotation of zeros is left out, yaw is a rotation about Y."""
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if yaw:
        rot = (0, yaw, 0)
    t = {}
    if pos is not None and any(pos):
        t["position"] = vec(*pos, nd=nd)
    if rot is not None and any(rot):
        t["rotation"] = vec(*rot, nd=nd)
    if scale:
        t["scale"] = vec(*scale, nd=nd)
    if t:
        o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


# ---------------------------------------------------------------------------------------------------
# UI elements: objects on the UI layer, placed by a RectTransform.
# ---------------------------------------------------------------------------------------------------
GM = "GameManager"  # the object of the mission controller, which most buttons call

WHITE = [1, 1, 1, 1]
GOLD = [1.0, 0.84, 0.3, 1.0]
SOFT = [0.86, 0.9, 0.97, 1]
GREEN = [0.24, 0.72, 0.36, 1]
GREY = [0.36, 0.4, 0.48, 1]


def ui_obj(name, components=(), children=(), active=True, layer="UI", **extra):
    """A UI element; extra keys (transform, tag) follow its layer and active flag."""
    o = {"name": name, "layer": layer}
    if not active:
        o["active"] = False
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=None):
    f = {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot is not None:
        f["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": f}


def centred(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def stretch(margin=0):
    """The whole parent, less a margin on each side (one number, or x and y)."""
    mx, my = margin if isinstance(margin, (tuple, list)) else (margin, margin)
    return rect((0, 0), (1, 1), (0, 0), (-mx * 2, -my * 2))


def image(sprite, color, sliced=True, raycast=None, **extra):
    f = {"sprite": sprite, "color": color}
    if sliced:
        f["type"] = "Sliced"
    if raycast is not None:
        f["raycastTarget"] = raycast
    f.update(extra)
    return {"type": "Image", "fields": f}


def text(value, size=34, color=WHITE, align="MiddleCenter", bold=False, shadow=True, **extra):
    f = {"text": value, "fontSize": size, "color": color, "alignment": align}
    if bold:
        f["bold"] = True
    if shadow:
        f["shadowOffset"] = [0, -3]
    f.update(extra)
    return {"type": "Text", "fields": f}


def call(op, target=GM, component="QuestManager", **arg):
    """One entry of a button's onClick list: an operation of a component on the target object."""
    c = {"target": target, "component": component, "operation": op}
    c.update(arg)
    return c


def button(name, caption, color, calls, pos, size=(360, 110), icon=None, caption_size=38, icon_size=0.6):
    """A rounded button with its caption, and an icon left of it when one is named (icon_size: its side
    as a part of the button's height)."""
    children = []
    if icon:
        side = size[1] * icon_size
        children.append(ui_obj("Icon", [rect((0, 0.5), (0, 0.5), (size[1] * 0.55, 0), (side, side)),
                                        image(icon, WHITE, sliced=False, raycast=False)]))
        children.append(ui_obj("Label", [rect((0, 0), (1, 1), (size[1] * 0.3, 0), (-size[1] * 0.6, 0)),
                                         text(caption, caption_size, bold=True)]))
    else:
        children.append(ui_obj("Label", [stretch(), text(caption, caption_size, bold=True)]))
    return ui_obj(name, [centred(pos, size), image("button", color), {"type": "Button", "fields": {"onClick": calls}}],
                  children)


def canvas(name, order, children, active=True, components=()):
    """A screen-filling canvas drawn in the given order, with more components after its rect. It keeps the
    whole 1920x1080 layout on screen at any shape (16:9, 20:9, 4:3) and stays clear of a display cut-out."""
    fields = {"sortingOrder": order, "fitReference": True, "safeArea": True}
    return ui_obj(name, [{"type": "Canvas", "fields": fields}, stretch()] + list(components),
                  children, active=active)


# ---------------------------------------------------------------------------------------------------
# The command line and the files
# ---------------------------------------------------------------------------------------------------
def out_dir(doc):
    """The folder to write below, from --out (default: the repository's content/)."""
    p = argparse.ArgumentParser(description=doc.strip().splitlines()[0] if doc else None)
    p.add_argument("--out", default=CONTENT, help="the content folder to write into (default: %(default)s)")
    return os.path.abspath(p.parse_args().out)


def header(what, generator):
    """The two comment lines a generated file starts with; the second names its generator."""
    name = os.path.relpath(os.path.abspath(generator), ROOT).replace(os.sep, "/")
    return "// " + what + "\n// Written by " + name + ": change the recipe there and run it again.\n"


def dump_lines(o, indent=0):
    """One line per object (its own keys), children below it: small, and a change reads well in a diff."""
    own = {k: v for k, v in o.items() if k != "children"}
    line = json.dumps(own, separators=(",", ":"))
    kids = o.get("children")
    if not kids:
        return " " * indent + line
    inner = ",\n".join(dump_lines(c, indent + 1) for c in kids)
    return " " * indent + line[:-1] + ',"children":[\n' + inner + "\n" + " " * indent + "]}"


def write(out, path, data, what, generator, one_line_objects=False):
    """Writes content file `path` (relative to out, "scenes/NAME.json") with its header: JSON indented
    by one, or, with one_line_objects, a scene of {"objects": [...]} with one line per object."""
    full = os.path.join(out, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    if one_line_objects:
        body = '{"objects":[\n' + ",\n".join(dump_lines(o) for o in data["objects"]) + "\n]}\n"
    else:
        body = json.dumps(data, indent=1) + "\n"
    with open(full, "w") as f:
        f.write(header(what, generator) + body)
