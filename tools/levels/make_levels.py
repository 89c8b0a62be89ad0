#!/usr/bin/env python3
"""Writes the runner levels (assets/Levels/Level_<n>.json) and the runner's shared templates
(assets/Templates/Runner/) from the descriptions below.

The levels are plain asset files that the game loads as they are; this script is only how they are
authored, so that eight levels of 200 to 500 placed objects stay consistent and can be changed by
editing a few numbers. Placement is seeded per level: running it again writes the same files.

    python3 tools/levels/make_levels.py [assets directory] [--no-physics]
"""
import json
import math
import random
import re
import sys
from pathlib import Path

_ARGS = [a for a in sys.argv[1:] if not a.startswith("--")]
ASSETS = Path(_ARGS[0]) if _ARGS else Path(__file__).resolve().parents[2] / "assets"

# --------------------------------------------------------------------------------------------
# JSON helpers
# --------------------------------------------------------------------------------------------


def dump(node):
    text = json.dumps(node, indent=1)
    # Short arrays of numbers on one line: positions, colours, keys.
    return re.sub(r"\[\s+([-0-9.e,\s]+?)\s+\]", lambda m: "[" + ", ".join(m.group(1).split()).replace(",,", ",") + "]",
                  text) + "\n"


def write(resource, node):
    path = ASSETS / (resource + ".json")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(dump(node))


def r3(v):
    return [round(float(x), 3) for x in v]


def lit(color):
    return {"shader": "Lit", "color": r3(color)}


def shape(name, mesh, position, scale, color, rotation=None, children=None):
    node = {"name": name, "position": r3(position), "scale": r3(scale) if isinstance(scale, (list, tuple)) else scale,
            "components": [{"type": "MeshRenderer", "mesh": mesh, "material": lit(color)}]}
    if rotation is not None:
        node["rotation"] = r3(rotation)
    if children:
        node["children"] = children
    return node


# --------------------------------------------------------------------------------------------
# The path, evaluated the way the engine does (centripetal Catmull-Rom), for placing scenery clear
# of the road.
# --------------------------------------------------------------------------------------------


def catmull_rom(points, samples_per_segment=24):
    def lerp(a, b, t):
        return [a[i] + (b[i] - a[i]) * t for i in range(3)]

    def dist(a, b):
        return math.sqrt(sum((a[i] - b[i]) ** 2 for i in range(3)))

    out = []
    n = len(points)
    for s in range(n - 1):
        p1, p2 = points[s], points[s + 1]
        p0 = [2 * p1[i] - p2[i] for i in range(3)] if s == 0 else points[s - 1]
        p3 = [2 * p2[i] - p1[i] for i in range(3)] if s + 2 >= n else points[s + 2]
        t0 = 0
        t1 = t0 + max(math.sqrt(dist(p0, p1)), 1e-4)
        t2 = t1 + max(math.sqrt(dist(p1, p2)), 1e-4)
        t3 = t2 + max(math.sqrt(dist(p2, p3)), 1e-4)
        for k in range(samples_per_segment):
            t = t1 + (t2 - t1) * k / samples_per_segment
            a1 = lerp(p0, p1, (t - t0) / (t1 - t0))
            a2 = lerp(p1, p2, (t - t1) / (t2 - t1))
            a3 = lerp(p2, p3, (t - t2) / (t3 - t2))
            b1 = lerp(a1, a2, (t - t0) / (t2 - t0))
            b2 = lerp(a2, a3, (t - t1) / (t3 - t1))
            out.append(lerp(b1, b2, (t - t1) / (t2 - t1)))
    out.append(list(points[-1]))
    return out


class Path2:
    def __init__(self, points):
        self.samples = catmull_rom(points)
        self.lengths = [0.0]
        for a, b in zip(self.samples, self.samples[1:]):
            self.lengths.append(self.lengths[-1] + math.dist(a, b))

    @property
    def length(self):
        return self.lengths[-1]

    def at(self, relative):
        d = relative * self.length
        for i in range(1, len(self.lengths)):
            if self.lengths[i] >= d:
                a, b = self.samples[i - 1], self.samples[i]
                t = (d - self.lengths[i - 1]) / max(self.lengths[i] - self.lengths[i - 1], 1e-6)
                pos = [a[k] + (b[k] - a[k]) * t for k in range(3)]
                fwd = [b[k] - a[k] for k in range(3)]
                flat = math.hypot(fwd[0], fwd[2]) or 1
                right = [fwd[2] / flat, 0, -fwd[0] / flat]
                return pos, right
        return list(self.samples[-1]), [1, 0, 0]

    def clearance(self, point):
        return min(math.hypot(point[0] - s[0], point[2] - s[2]) for s in self.samples[::2])


# --------------------------------------------------------------------------------------------
# Shared templates
# --------------------------------------------------------------------------------------------


def templates():
    green, dark_green = [0.2, 0.62, 0.3], [0.1, 0.42, 0.2]
    write("Templates/Runner/MoneyModel", {"name": "MoneyModel", "children": [
        shape("Bills", "Box", [0, 0, 0], [0.7, 0.14, 0.36], green),
        shape("Bills2", "Box", [0.04, 0.15, 0.02], [0.7, 0.14, 0.36], [0.3, 0.72, 0.38], [0, 12, 0]),
        shape("Band", "Box", [0.02, 0.08, 0], [0.16, 0.32, 0.38], [0.95, 0.85, 0.3]),
        shape("Coin", "Cylinder", [0, 0.55, 0], [0.42, 0.04, 0.42], [1.0, 0.8, 0.15], [90, 0, 0]),
        shape("Dollar", "Box", [0, 0.55, -0.03], [0.06, 0.26, 0.02], [0.75, 0.55, 0.05]),
    ]})
    stripe_red, white = [0.88, 0.18, 0.16], [0.96, 0.96, 0.96]
    write("Templates/Runner/Barrier", {"name": "Barrier", "children": [
        shape("PostL", "Box", [-0.55, 0.45, 0], [0.12, 0.9, 0.12], [0.35, 0.35, 0.38]),
        shape("PostR", "Box", [0.55, 0.45, 0], [0.12, 0.9, 0.12], [0.35, 0.35, 0.38]),
        shape("Board", "Box", [0, 0.7, 0], [1.3, 0.32, 0.1], white),
        shape("Stripe1", "Box", [-0.35, 0.7, -0.01], [0.2, 0.33, 0.1], stripe_red, [0, 0, 35]),
        shape("Stripe2", "Box", [0.05, 0.7, -0.01], [0.2, 0.33, 0.1], stripe_red, [0, 0, 35]),
        shape("Stripe3", "Box", [0.42, 0.7, -0.01], [0.18, 0.33, 0.1], stripe_red, [0, 0, 35]),
    ]})
    write("Templates/Runner/Cones", {"name": "Cones", "children": [
        shape("Cone" + str(i), "Cylinder", [x, 0.35, 0], [0.34, 0.35, 0.34], [1.0, 0.5, 0.1],
              children=[shape("Band", "Cylinder", [0, 0.2, 0], [0.8, 0.12, 0.8], white)])
        for i, x in enumerate([-0.36, 0.36])
    ] + [shape("Base", "Box", [0, 0.03, 0], [1.2, 0.06, 0.45], [0.2, 0.2, 0.2])]})
    write("Templates/Runner/Crates", {"name": "Crates", "children": [
        shape("Crate1", "Box", [-0.3, 0.35, 0], [0.7, 0.7, 0.7], [0.62, 0.42, 0.22]),
        shape("Crate2", "Box", [0.4, 0.3, 0.05], [0.6, 0.6, 0.6], [0.55, 0.36, 0.18], [0, 20, 0]),
        shape("Crate3", "Box", [0.05, 0.95, 0], [0.55, 0.5, 0.55], [0.68, 0.48, 0.26], [0, -15, 0]),
    ]})
    trunk = [0.45, 0.3, 0.18]
    write("Templates/Runner/Tree", {"name": "Tree", "children": [
        shape("Trunk", "Cylinder", [0, 0.8, 0], [0.35, 0.8, 0.35], trunk),
        shape("Crown", "Sphere", [0, 2.3, 0], [2.0, 1.9, 2.0], green),
        shape("Crown2", "Sphere", [0.5, 2.9, 0.2], [1.2, 1.1, 1.2], [0.28, 0.7, 0.34]),
    ]})
    write("Templates/Runner/AutumnTree", {"name": "AutumnTree", "children": [
        shape("Trunk", "Cylinder", [0, 0.8, 0], [0.35, 0.8, 0.35], trunk),
        shape("Crown", "Sphere", [0, 2.3, 0], [2.1, 1.9, 2.1], [0.92, 0.48, 0.12]),
        shape("Crown2", "Sphere", [-0.5, 2.9, 0.1], [1.2, 1.1, 1.2], [0.85, 0.25, 0.12]),
    ]})
    write("Templates/Runner/Pine", {"name": "Pine", "children": [
        shape("Trunk", "Cylinder", [0, 0.5, 0], [0.3, 0.5, 0.3], trunk),
        shape("Low", "Cylinder", [0, 1.5, 0], [1.8, 0.55, 1.8], dark_green),
        shape("Mid", "Cylinder", [0, 2.4, 0], [1.3, 0.5, 1.3], [0.12, 0.48, 0.24]),
        shape("Top", "Cylinder", [0, 3.2, 0], [0.7, 0.45, 0.7], [0.15, 0.52, 0.27]),
        shape("Snow", "Cylinder", [0, 3.62, 0], [0.4, 0.08, 0.4], [0.95, 0.97, 1.0]),
    ]})
    write("Templates/Runner/Bush", {"name": "Bush", "children": [
        shape("Ball1", "Sphere", [0, 0.35, 0], [1.1, 0.8, 1.0], [0.25, 0.6, 0.28]),
        shape("Ball2", "Sphere", [0.5, 0.3, 0.2], [0.8, 0.6, 0.8], [0.3, 0.66, 0.3]),
        shape("Flower", "Sphere", [0.2, 0.72, -0.3], [0.18, 0.18, 0.18], [0.95, 0.35, 0.55]),
    ]})
    write("Templates/Runner/Rock", {"name": "Rock", "children": [
        shape("Stone", "Sphere", [0, 0.3, 0], [1.4, 0.8, 1.1], [0.55, 0.52, 0.5], [10, 30, 5]),
        shape("Pebble", "Sphere", [0.8, 0.15, 0.3], [0.5, 0.35, 0.45], [0.6, 0.58, 0.55]),
    ]})
    write("Templates/Runner/Cactus", {"name": "Cactus", "children": [
        shape("Stem", "Capsule", [0, 1.2, 0], [0.5, 1.2, 0.5], [0.25, 0.55, 0.3]),
        shape("ArmL", "Capsule", [-0.45, 1.4, 0], [0.3, 0.5, 0.3], [0.25, 0.55, 0.3], [0, 0, 30]),
        shape("ArmR", "Capsule", [0.42, 1.7, 0], [0.28, 0.42, 0.28], [0.25, 0.55, 0.3], [0, 0, -25]),
    ]})
    write("Templates/Runner/Palm", {"name": "Palm", "children": [
        shape("Trunk", "Cylinder", [0.2, 1.6, 0], [0.3, 1.6, 0.3], [0.6, 0.45, 0.28], [0, 0, -8]),
    ] + [shape("Leaf" + str(i), "Box", [0.45 + 0.9 * math.cos(a), 3.2, 0.9 * math.sin(a)], [1.8, 0.08, 0.5],
               [0.2, 0.62, 0.25], [0, -math.degrees(a), -18]) for i, a in enumerate([k * math.pi / 3 for k in range(6)])]})
    write("Templates/Runner/Building", {"name": "Building", "children": [
        shape("Block", "Box", [0, 4, 0], [4, 8, 4], [0.32, 0.34, 0.42]),
        shape("Roof", "Box", [0, 8.1, 0], [4.2, 0.3, 4.2], [0.22, 0.23, 0.3]),
    ] + [shape("Window" + str(i), "Box", [x, y, -2.02], [0.6, 0.7, 0.05], [1.0, 0.88, 0.45])
         for i, (x, y) in enumerate([(-1.1, 2), (0, 2), (1.1, 2), (-1.1, 4), (1.1, 4), (0, 6), (-1.1, 6)])]})
    write("Templates/Runner/LampPost", {"name": "LampPost", "children": [
        shape("Pole", "Cylinder", [0, 1.6, 0], [0.12, 1.6, 0.12], [0.2, 0.2, 0.22]),
        {"name": "Lamp", "position": [0, 3.3, 0], "scale": 0.45,
         "components": [{"type": "MeshRenderer", "mesh": "Sphere", "material": {"shader": "Unlit", "color": [1.0, 0.9, 0.55, 1]}}]},
    ]})
    write("Templates/Runner/Snowman", {"name": "Snowman", "children": [
        shape("Base", "Sphere", [0, 0.5, 0], [1.0, 1.0, 1.0], [0.97, 0.98, 1.0]),
        shape("Body", "Sphere", [0, 1.25, 0], [0.7, 0.7, 0.7], [0.97, 0.98, 1.0]),
        shape("Head", "Sphere", [0, 1.8, 0], [0.48, 0.48, 0.48], [0.97, 0.98, 1.0]),
        shape("Nose", "Capsule", [0, 1.8, -0.3], [0.08, 0.15, 0.08], [1.0, 0.5, 0.1], [90, 0, 0]),
        shape("Hat", "Cylinder", [0, 2.15, 0], [0.4, 0.2, 0.4], [0.1, 0.1, 0.12]),
    ]})
    write("Templates/Runner/FinishArch", {"name": "FinishArch", "children": [
        shape("PostL", "Box", [-3.2, 2, 0], [0.4, 4, 0.4], white),
        shape("PostR", "Box", [3.2, 2, 0], [0.4, 4, 0.4], white),
        shape("Banner", "Box", [0, 4.1, 0], [6.8, 0.9, 0.2], [0.15, 0.55, 0.9]),
        {"name": "Text", "position": [0, 4.1, -0.12],
         "components": [{"type": "TextMesh", "text": "ROOM", "fontSize": 0.7, "bold": True, "color": [1, 1, 1, 1]}]},
    ]})


def character():
    """The runner: a figure of primitives with pivots at the joints, animated by
    Animations/Runner (Idle, Run); the rig leans the torso into the run."""
    skin, shirt, jeans, shoe, hair = [0.96, 0.76, 0.62], [0.95, 0.45, 0.18], [0.2, 0.32, 0.62], [0.95, 0.95, 0.95], [0.3, 0.18, 0.1]

    def leg(side, x):
        return {"name": "Leg" + side, "position": [x, 0, 0], "children": [
            shape("Thigh", "Capsule", [0, -0.24, 0], [0.19, 0.25, 0.19], jeans),
            {"name": "Knee", "position": [0, -0.47, 0], "children": [
                shape("Shin", "Capsule", [0, -0.2, 0], [0.16, 0.22, 0.16], jeans),
                shape("Shoe", "Box", [0, -0.43, 0.06], [0.18, 0.1, 0.3], shoe)]}]}

    def arm(side, x):
        return {"name": "Arm" + side, "position": [x, 0.6, 0], "children": [
            shape("Sleeve", "Capsule", [0, -0.17, 0], [0.15, 0.17, 0.15], shirt),
            shape("Hand", "Sphere", [0, -0.5, 0], [0.13, 0.13, 0.13], skin),
            shape("Forearm", "Capsule", [0, -0.36, 0], [0.11, 0.14, 0.11], skin)]}

    write("Templates/Runner/Character", {"name": "Character", "components": [
        {"type": "AnimationController"},
        {"type": "Animator", "controller": "Animations/Runner"},
        {"type": "Rig", "weight": 0, "constraints": [{"path": "Hips/Torso", "rotation": [12, 0, 0]},
                                                     {"path": "Hips/Torso/Head", "rotation": [-8, 0, 0]}]}],
        "children": [
            {"name": "Hips", "position": [0, 0.95, 0], "children": [
                {"name": "Torso", "children": [
                    shape("Belly", "Capsule", [0, 0.3, 0], [0.46, 0.3, 0.3], shirt),
                    shape("Belt", "Cylinder", [0, 0.03, 0], [0.44, 0.05, 0.3], jeans),
                    {"name": "Head", "position": [0, 0.82, 0], "children": [
                        shape("Face", "Sphere", [0, 0.08, 0], [0.36, 0.38, 0.36], skin),
                        shape("Hair", "Sphere", [0, 0.17, -0.03], [0.38, 0.26, 0.38], hair),
                        shape("Nose", "Sphere", [0, 0.07, 0.17], [0.07, 0.07, 0.07], [0.9, 0.65, 0.5])]},
                    arm("L", -0.3), arm("R", 0.3)]},
                leg("L", -0.12), leg("R", 0.12)]},
            {"name": "Shadow", "position": [0, 0.02, 0], "scale": [0.8, 0.01, 0.8],
             "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": {"shader": "Unlit", "color": [0, 0, 0, 0.25]}}]}]})


# --------------------------------------------------------------------------------------------
# Levels
# --------------------------------------------------------------------------------------------

LEVELS = [
    dict(name="1", title="Meadow", seed=11, speed=8,
         points=[[0, 0, 0], [0, 0, 60], [0, 0, 120], [0, 0, 175]],
         boxes=3, money=(8, 10), obstacles=2, damage=10, scenery=["Tree", "Bush", "Rock"],
         ground=[0.45, 0.7, 0.35], road=[0.72, 0.74, 0.78], kerb=[0.95, 0.3, 0.3], embankment=[0.5, 0.42, 0.32],
         sky=([0.22, 0.5, 0.92], [0.82, 0.92, 1.0], [0.5, 0.6, 0.45])),
    dict(name="2", title="Orchard", seed=22, speed=8,
         points=[[0, 0, 0], [0, 0, 30], [10, 0, 65], [-8, 0, 110], [8, 0, 155], [0, 0, 200], [0, 0, 225]],
         boxes=4, money=(10, 15), obstacles=4, damage=15, scenery=["Tree", "Tree", "Bush"],
         ground=[0.52, 0.72, 0.32], road=[0.82, 0.7, 0.55], kerb=[0.98, 0.98, 0.98], embankment=[0.55, 0.4, 0.28],
         sky=([0.95, 0.55, 0.35], [1.0, 0.85, 0.6], [0.6, 0.5, 0.4])),
    dict(name="3", title="Canyon", seed=33, speed=8,
         points=[[0, 0, 0], [0, 0, 40], [15, 0, 95], [55, 0, 140], [110, 0, 160], [160, 0, 165]],
         boxes=5, money=(12, 20), obstacles=6, damage=20, scenery=["Cactus", "Rock", "Rock"],
         ground=[0.86, 0.66, 0.42], road=[0.62, 0.48, 0.36], kerb=[0.95, 0.85, 0.3], embankment=[0.72, 0.45, 0.28],
         sky=([0.35, 0.6, 0.95], [0.98, 0.9, 0.75], [0.75, 0.55, 0.4])),
    dict(name="4", title="Hills", seed=44, speed=8,
         points=[[0, 0, 0], [0, 0, 25], [2, 3.5, 60], [-2, 0.5, 100], [0, 4.5, 140], [3, 1, 185], [0, 0, 225], [0, 0, 250]],
         boxes=4, money=(10, 15), obstacles=5, damage=15, scenery=["Pine", "Tree", "Rock"],
         ground=[0.38, 0.62, 0.3], road=[0.35, 0.36, 0.4], kerb=[0.98, 0.98, 0.98], embankment=[0.42, 0.5, 0.3],
         sky=([0.3, 0.55, 0.88], [0.85, 0.93, 1.0], [0.45, 0.55, 0.4])),
    dict(name="5", title="Snowfield", seed=55, speed=8,
         points=[[0, 0, 0], [0, 0, 30], [14, 2, 70], [-10, 3.5, 120], [12, 1, 170], [-6, 2.5, 220], [0, 0, 265], [0, 0, 290]],
         boxes=6, money=(15, 20), obstacles=7, damage=25, scenery=["Pine", "Pine", "Snowman", "Rock"],
         ground=[0.93, 0.95, 0.98], road=[0.55, 0.65, 0.8], kerb=[0.2, 0.45, 0.85], embankment=[0.82, 0.86, 0.92],
         sky=([0.5, 0.65, 0.9], [0.9, 0.94, 1.0], [0.75, 0.8, 0.88])),
    dict(name="6", title="Beach", seed=66, speed=8.5,
         points=[[0, 0, 0], [0, 0, 25], [16, 0, 60], [-14, 0, 100], [16, 0, 140], [-14, 0, 180], [14, 0, 220],
                 [-6, 0, 260], [0, 0, 300], [0, 0, 320]],
         boxes=6, money=(15, 25), obstacles=8, damage=25, scenery=["Palm", "Palm", "Rock"],
         ground=[0.95, 0.86, 0.62], road=[0.62, 0.78, 0.86], kerb=[0.15, 0.6, 0.85], embankment=[0.9, 0.78, 0.55],
         sky=([0.2, 0.55, 0.95], [0.75, 0.92, 1.0], [0.9, 0.85, 0.7])),
    dict(name="7", title="Autumn Woods", seed=77, speed=8.5,
         points=[[0, 0, 0], [0, 0, 30], [-20, 1, 80], [-15, 3, 135], [25, 1.5, 170], [60, 0, 210], [55, 2.5, 265],
                 [20, 0.5, 300], [10, 0, 350], [10, 0, 385]],
         boxes=7, money=(15, 25), obstacles=10, damage=30, scenery=["AutumnTree", "AutumnTree", "Bush", "Rock"],
         ground=[0.72, 0.55, 0.3], road=[0.45, 0.35, 0.3], kerb=[0.98, 0.8, 0.3], embankment=[0.55, 0.38, 0.22],
         sky=([0.85, 0.5, 0.3], [1.0, 0.82, 0.6], [0.55, 0.4, 0.3])),
    dict(name="8", title="Night City", seed=88, speed=9,
         points=[[0, 0, 0], [0, 0, 40], [18, 2, 90], [18, 4, 140], [-15, 1.5, 190], [-20, 0, 250], [15, 3, 300],
                 [30, 1, 350], [5, 0, 400], [0, 0, 440], [0, 0, 465]],
         boxes=8, money=(20, 30), obstacles=12, damage=35, scenery=["Building", "LampPost", "Building"],
         ground=[0.2, 0.22, 0.28], road=[0.15, 0.15, 0.18], kerb=[1.0, 0.85, 0.2], embankment=[0.25, 0.25, 0.3],
         sky=([0.02, 0.03, 0.12], [0.2, 0.15, 0.35], [0.08, 0.08, 0.12]), sun=0.45),
]

OBSTACLES = ["Barrier", "Cones", "Crates"]


def follower(relative, path_id="path"):
    return {"type": "SplineFollower", "path": "@" + path_id, "relativePosition": round(relative, 4)}


def slot(name, slot_id, relative, children, extra=None):
    node = {"name": name, "id": slot_id, "components": [follower(relative)], "children": children}
    if extra:
        node.update(extra)
    return node


def box_slot(i, relative, lane, physics):
    sid = "box%d" % i
    collider = [{"type": "Collider", "shape": "Box", "size": [1.3, 1.4, 1.3], "center": [0, 0.45, 0], "isTrigger": True}] if physics else []
    return slot("BoxForSale%d" % i, sid, relative, [
        {"name": "Box", "components": [
            {"type": "BoxCollectable", "spline": "@" + sid, "lane": lane, "itemDb": "Items/Catalogue",
             "priceText": "@%sPrice" % sid, "background": "@%sBack" % sid, "buyParticle": "@%sSparkle" % sid}] + collider,
         "children": [{"name": "Sparkle", "id": sid + "Sparkle", "position": [0, 0.6, 0], "components": [sparkle([1, 0.85, 0.3, 1])]}]},
        {"name": "Label", "position": [lane, 2.35, 0], "children": [
            {"name": "Price", "id": sid + "Price", "position": [0, 0, -0.01],
             "components": [{"type": "TextMesh", "text": "$0", "fontSize": 0.42, "bold": True, "color": [1, 1, 1, 1]}]},
            {"name": "Back", "id": sid + "Back", "position": [0, 0, 0.02], "scale": [1.3, 0.56, 1],
             "components": [{"type": "MeshRenderer", "mesh": "Quad", "material": {"shader": "Unlit", "color": [0.85, 0.2, 0.2, 1]}}]}]}])


def sparkle(color):
    return {"type": "ParticleSystem", "duration": 0.4, "looping": False, "playOnAwake": False, "rateOverTime": 0,
            "bursts": [{"time": 0, "count": 24}], "shape": "Sphere", "radius": 0.3,
            "startLifetime": [0.4, 0.8], "startSpeed": [1.5, 3], "startSize": [0.1, 0.2], "gravity": 0.3,
            "startColor": color, "endColor": [color[0], color[1], color[2], 0], "endSize": 0.3}


def money_slot(i, relative, lane, amount, physics):
    sid = "money%d" % i
    collider = [{"type": "Collider", "shape": "Sphere", "radius": 0.6, "center": [0, 0.3, 0], "isTrigger": True}] if physics else []
    return slot("Money%d" % i, sid, relative, [
        {"name": "Money", "components": [
            {"type": "MoneyCollectable", "spline": "@" + sid, "lane": lane, "moneyAmount": amount,
             "lootParticle": "@%sLoot" % sid}] + collider,
         "children": [{"template": "Templates/Runner/MoneyModel"},
                      {"name": "Loot", "id": sid + "Loot", "position": [0, 0.4, 0], "components": [sparkle([0.4, 0.95, 0.45, 1])]}]}])


def obstacle_slot(i, relative, lane, damage, kind, patrol, physics):
    sid = "obstacle%d" % i
    collider = [{"type": "Collider", "shape": "Box", "size": [1.2, 1.2, 0.6], "center": [0, 0.6, 0], "isTrigger": True}] if physics else []
    components = [{"type": "ObstacleBehaviour", "moneyDamage": damage}] + collider
    if patrol:
        components.append({"type": "Patrol", "targetPoint": [-lane if lane else 1.2, 0, 0], "duration": 1.6})
    return slot("Obstacle%d" % i, sid, relative, [
        {"name": kind, "position": [lane * 1.0, 0, 0], "components": components,
         "children": [{"template": "Templates/Runner/" + kind}]}])


def scenery(level, path, rng):
    nodes = []
    count = int(path.length / 5.5)
    kinds = level["scenery"]
    placed = 0
    for k in range(count * 3):
        if placed >= count:
            break
        relative = rng.uniform(0.0, 1.0)
        side = rng.choice([-1, 1])
        offset = rng.uniform(5.5, 16.0) if kinds[0] != "Building" else rng.uniform(8.5, 14.0)
        pos, right = path.at(relative)
        point = [pos[0] + right[0] * side * offset, 0, pos[2] + right[2] * side * offset]
        if path.clearance(point) < (7.5 if kinds[0] == "Building" else 4.5):
            continue
        kind = rng.choice(kinds)
        if kind == "LampPost":
            offset = 3.4
            point = [pos[0] + right[0] * side * offset, 0, pos[2] + right[2] * side * offset]
        scale = round(rng.uniform(0.8, 1.3), 2)
        nodes.append({"name": "%s%d" % (kind, placed), "template": "Templates/Runner/" + kind, "position": r3(point),
                      "rotation": [0, rng.randint(0, 359), 0], "scale": scale})
        placed += 1
    return {"name": "Scenery", "children": nodes}


def run_items(level, path, rng, physics):
    """Boxes, money and obstacles along the run, from 8 % to 92 % of the path."""
    spacing = 7.5
    positions = []
    d = 0.08 * path.length
    while d < 0.92 * path.length:
        positions.append(d / path.length)
        d += spacing * rng.uniform(0.9, 1.3)
    kinds = ["box"] * level["boxes"] + ["obstacle"] * level["obstacles"]
    kinds += ["money"] * (len(positions) - len(kinds))
    rng.shuffle(kinds)
    nodes = []
    counters = {"box": 0, "money": 0, "obstacle": 0}
    for relative, kind in zip(positions, kinds):
        i = counters[kind]
        counters[kind] += 1
        lane = rng.choice([-1, 0, 1])
        if kind == "box":
            nodes.append(box_slot(i, relative, lane, physics))
        elif kind == "money":
            low, high = level["money"]
            nodes.append(money_slot(i, relative, lane, rng.choice(range(low, high + 1, 5)), physics))
        else:
            nodes.append(obstacle_slot(i, relative, lane, level["damage"], rng.choice(OBSTACLES),
                                       patrol=(i % 3 == 2), physics=physics))
    return {"name": "Run", "children": nodes}


def player(level, physics):
    body = [{"type": "RunnerPlayerBehaviour", "movementController": "@playerPath"}]
    if physics:
        body += [{"type": "Collider", "shape": "Capsule", "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0], "isTrigger": True},
                 {"type": "Rigidbody", "isKinematic": True, "useGravity": False}]
    return {"name": "PlayerPath", "id": "playerPath",
            "components": [{"type": "SplineFollower", "path": "@path", "speed": 0},
                           {"type": "SplineMovementController", "player": "@player", "focusPoint": "@focus", "rig": "@character",
                            "movementSpeed": level["speed"], "moveRange": 2, "inputSensitivity": 2000}],
            "children": [
                {"name": "Player", "id": "player", "tag": "Player", "components": body,
                 "children": [{"name": "Character", "id": "character", "template": "Templates/Runner/Character"}]},
                {"name": "FocusPoint", "id": "focus", "position": [0, 1.2, 6],
                 "components": [{"type": "FocusPointBehaviour", "turnSize": 0.15}]},
                {"name": "ChaseCam", "position": [0, 5.0, -7.0], "rotation": [22, 0, 0],
                 "components": [{"type": "CameraRig", "blendSpeed": 0, "fieldOfView": 60},
                                {"type": "LookAtBehaviour", "lookAtTarget": "@focus"}]}]}


def room(path):
    """The unboxing room, just past the end of the road and facing along it."""
    end = path.samples[-1]
    before = path.samples[-3]
    heading = math.atan2(end[0] - before[0], end[2] - before[2])
    ahead = 7.0  # its front wall stands 3 units past the end, the run's camera stops outside
    position = [end[0] + math.sin(heading) * ahead, end[1], end[2] + math.cos(heading) * ahead]
    return {"name": "Room", "template": "Templates/Room/UnboxingRoom", "position": r3(position),
            "rotation": [0, round(math.degrees(heading), 2), 0]}


def level_file(level, physics):
    rng = random.Random(level["seed"])
    path = Path2(level["points"])
    top, horizon, bottom = level["sky"]
    end_trigger = {"name": "RunnerEnd", "id": "runnerEnd", "components": [follower(1.0 - 1.5 / path.length)],
                   "children": [{"name": "Trigger", "tag": "RunnerEnd", "position": [0, 1, 0],
                                 "components": [{"type": "Collider", "shape": "Box", "size": [7, 3, 1], "isTrigger": True}] if physics else []}]}
    # Well before the end: the camera trails the runner by 7 units and must be through the arch
    # when the run stops, looking into the room.
    arch = {"name": "Finish", "components": [follower(1.0 - 16 / path.length)], "children": [{"template": "Templates/Runner/FinishArch"}]}
    return {
        "name": "Level_" + level["name"],
        "components": [
            {"type": "BwLevelBehaviour", "skybox": {"shader": "Sky", "topColor": top, "horizonColor": horizon, "bottomColor": bottom, "exponent": 0.8}},
            {"type": "ConfettiBehaviour", "delayAfterSequence": 0.5, "batches": [{"confettis": ["@confetti"], "delay": 0}]}],
        "children": [
            {"name": "Sun", "rotation": [50, -35, 0], "components": [{"type": "Light", "color": [1, 0.96, 0.9], "intensity": level.get("sun", 0.9)}]},
            {"name": "Ground", "position": r3([path.samples[len(path.samples) // 2][0], -0.05, path.samples[len(path.samples) // 2][2]]), "scale": 40,
             "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": lit(level["ground"])}]},
            {"name": "Path", "id": "path", "components": [{"type": "SplinePath", "kind": "CatmullRom", "points": level["points"]}]},
            # Behind the start, so the camera (which trails the runner) never sees the road begin.
            {"name": "Apron", "id": "apron", "components": [{"type": "SplinePath", "points": [[0, 0, -40], [0, 0, 0.5]]}]},
            {"name": "ApronRoad", "components": [{"type": "MeshRenderer", "material": lit(level["road"])},
                                                 {"type": "SplineRibbon", "path": "@apron", "width": 5.2, "lift": 0.01, "step": 2}]},
            {"name": "ApronKerbL", "components": [{"type": "MeshRenderer", "material": lit(level["kerb"])},
                                                  {"type": "SplineRibbon", "path": "@apron", "width": 0.3, "offset": -2.75, "thickness": 0.18, "step": 2}]},
            {"name": "ApronKerbR", "components": [{"type": "MeshRenderer", "material": lit(level["kerb"])},
                                                  {"type": "SplineRibbon", "path": "@apron", "width": 0.3, "offset": 2.75, "thickness": 0.18, "step": 2}]},
            {"name": "Embankment", "components": [{"type": "MeshRenderer", "material": lit(level["embankment"])},
                                                  {"type": "SplineRibbon", "path": "@path", "width": 6.4, "lift": -8, "thickness": 7.99, "step": 1}]},
            {"name": "Road", "components": [{"type": "MeshRenderer", "material": lit(level["road"])},
                                            {"type": "SplineRibbon", "path": "@path", "width": 5.2, "lift": 0.01, "step": 0.5}]},
            {"name": "Stripe", "components": [{"type": "MeshRenderer", "material": lit([1, 1, 1])},
                                              {"type": "SplineRibbon", "path": "@path", "width": 0.12, "lift": 0.02, "step": 0.5}]},
            {"name": "KerbL", "components": [{"type": "MeshRenderer", "material": lit(level["kerb"])},
                                             {"type": "SplineRibbon", "path": "@path", "width": 0.3, "offset": -2.75, "thickness": 0.18, "step": 0.5}]},
            {"name": "KerbR", "components": [{"type": "MeshRenderer", "material": lit(level["kerb"])},
                                             {"type": "SplineRibbon", "path": "@path", "width": 0.3, "offset": 2.75, "thickness": 0.18, "step": 0.5}]},
            player(level, physics),
            run_items(level, path, rng, physics),
            scenery(level, path, rng),
            arch,
            end_trigger,
            room(path),
            {"name": "Confetti", "id": "confetti", "position": r3(path.samples[-1]), "rotation": [-90, 0, 0],
             "components": [{"type": "ParticleSystem", "duration": 1.5, "looping": False, "playOnAwake": False, "rateOverTime": 0,
                             "bursts": [{"time": 0, "count": 80}], "shape": "Cone", "angle": 35, "radius": 0.2,
                             "startLifetime": [1.0, 1.6], "startSpeed": [3, 5.5], "startSize": [0.12, 0.22], "gravity": 0.6,
                             "startColor": [1, 0.85, 0.25, 1], "endColor": [1, 0.4, 0.6, 0], "endSize": 0.6}]},
            # The view the main camera takes during the run; the room's rigs take over at its end.
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -7],
             "components": [{"type": "Camera", "fieldOfView": 60, "clearFlags": "Skybox", "farClipPlane": 400}]},
        ]}


def main():
    physics = "--no-physics" not in sys.argv
    templates()
    character()
    for level in LEVELS:
        write("Levels/Level_" + level["name"], level_file(level, physics))
        path = Path2(level["points"])
        print("Level_%s %-13s %5.0f units, %4.1f s" % (level["name"], level["title"], path.length, path.length / level["speed"]))


if __name__ == "__main__":
    main()
