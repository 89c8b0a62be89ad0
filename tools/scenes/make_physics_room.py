#!/usr/bin/env python3
"""Writes assets/Scenes/PhysicsRoom.json: a room of 18 falling boxes and 30 foam pieces with a
floor, walls and a shelf, the fixture that physics tests, the benchmark and screenshots share.
Seeded, so the file only changes when this script does."""
import json
import pathlib
import random

rng = random.Random(13)


def uniform(low, high):
    return round(rng.uniform(low, high), 3)

CATEGORIES = ["Random", "Technology", "Clothes", "Jewelry", "Decoration"]


def lit(color):
    return {"shader": "Lit", "color": color}


def solid(name, position, size, color, **extra):
    return {"name": name, "position": position, "scale": size,
            "components": [{"type": "MeshRenderer", "mesh": "Box", "material": lit(color)},
                           {"type": "Collider", "shape": "Box", "size": [1, 1, 1], **extra}]}


def box(index, position):
    category = CATEGORIES[index % len(CATEGORIES)]
    return {"name": f"Box{index}", "tag": "Box", "position": position,
            "rotation": [uniform(-25, 25), uniform(0, 90), uniform(-25, 25)],
            "components": [{"type": "Rigidbody", "mass": 1},
                           {"type": "Collider", "shape": "Box", "size": [0.6, 0.45, 0.6], "friction": 0.7}],
            "children": [
                {"name": "Body", "scale": [0.6, 0.45, 0.6],
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "material": lit([0.72, 0.53, 0.32])}]},
                {"name": "Lids", "position": [0, 0.23, 0], "scale": [0.6, 0.01, 0.6],
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "material": lit([0.76, 0.57, 0.35])}]},
                {"name": "Tape", "position": [0, 0.236, 0], "scale": [0.12, 0.01, 0.62],
                 "components": [{"type": "MeshRenderer", "mesh": "Box", "material": lit([0.85, 0.78, 0.55])}]},
                {"name": "Category", "position": [0, 0.02, -0.302],
                 "components": [{"type": "SpriteRenderer", "sprite": f"Textures/Categories/{category}", "pixelsPerUnit": 480}]}]}


def foam(index):
    return {"name": f"Foam{index}", "position": [uniform(-2.2, 2.2), uniform(0.6, 2.6), uniform(-1.2, 2.2)],
            "rotation": [0, uniform(0, 90), 0], "scale": [0.08, 0.05, 0.08],
            "components": [{"type": "MeshRenderer", "mesh": "Box", "material": lit([0.95, 0.95, 0.92])},
                           {"type": "Rigidbody", "mass": 0.05},
                           {"type": "Collider", "shape": "Box", "size": [1, 1, 1]}]}


objects = [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2.7, -4.6], "rotation": [26, 0, 0],
     "components": [{"type": "Camera", "fieldOfView": 55, "clearFlags": "SolidColor", "backgroundColor": [0.16, 0.18, 0.22]}]},
    {"name": "Sun", "rotation": [50, -35, 0], "components": [{"type": "Light", "color": [1, 0.96, 0.9], "intensity": 0.85}]},
    {"name": "Physics", "components": [{"type": "PhysicsSettings", "gravity": [0, -9.81, 0]}]},
    solid("Floor", [0, -0.1, 0.5], [6.4, 0.2, 5.4], [0.55, 0.5, 0.45]),
    solid("BackWall", [0, 1.25, 3.1], [6.4, 2.5, 0.2], [0.78, 0.8, 0.76]),
    solid("LeftWall", [-3.1, 1.25, 0.5], [0.2, 2.5, 5.4], [0.7, 0.74, 0.7]),
    solid("RightWall", [3.1, 1.25, 0.5], [0.2, 2.5, 5.4], [0.7, 0.74, 0.7]),
    solid("Shelf", [0, 1.15, 2.7], [3.2, 0.08, 0.6], [0.45, 0.32, 0.22]),
    solid("ShelfLeg", [-1.5, 0.555, 2.7], [0.08, 1.11, 0.5], [0.45, 0.32, 0.22]),
    solid("ShelfLeg2", [1.5, 0.555, 2.7], [0.08, 1.11, 0.5], [0.45, 0.32, 0.22]),
]
index = 0
for row in range(3):  # twelve on the floor, dropped from a little above it
    for column in range(4):
        objects.append(box(index, [-2.1 + 1.4 * column + uniform(-0.2, 0.2), uniform(0.5, 1.6), -0.6 + 1.0 * row]))
        index += 1
for column in range(6):  # six over the shelf
    objects.append(box(index, [-1.25 + 0.5 * column, 1.7 + 0.35 * (column % 2), 2.7]))
    index += 1
objects += [foam(i) for i in range(30)]

out = pathlib.Path(__file__).resolve().parents[2] / "assets" / "Scenes" / "PhysicsRoom.json"
out.write_text("{\n \"objects\": [\n  " + ",\n  ".join(json.dumps(o, separators=(", ", ": ")) for o in objects) + "\n ]\n}\n")
print(out)
