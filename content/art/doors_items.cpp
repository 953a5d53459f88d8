// Doors and what the player picks up: the exit door and the trap door with their padlock,
// room doors, lockers, power items and keys.

#include <cmath>
#include <string>

#include "DrawKit.h"
#include "Registry.h"

namespace art {

namespace {

// Exit and trap doors: 64 x 64. The collision rectangle 24,12,16,12 lies at the threshold
// (y 40..52 from the top, centred on x 32); the padlock hangs at (32, 16) from the bottom.
// open: 0 closed, 1 ajar, 2 open. signLit: the EXIT sign's flicker.
void exitDoor(cairo_t* cr, bool trap, int open, bool signLit) {
    Rng rng(trap ? 810 : 800);
    // Frame in the wall.
    fillRoundRect(cr, 6, 6, 52, 50, 2, pal::kWallDark);
    cairo_rectangle(cr, 10, 12, 44, 42);
    fillColor(cr, 0x05070a);
    if (open < 2) {
        const double gap = open == 1 ? 7 : 0;
        for (int side = 0; side < 2; ++side) {
            const double x = side == 0 ? 10 : 32 + gap / 2;
            const double w = 22 - gap / 2;
            cairo_rectangle(cr, x, 12, w, 42);
            fillColor(cr, trap ? 0x4a3a34 : 0x3e4a46);
            cairo_rectangle(cr, x + 3, 16, w - 6, 12);
            fillColor(cr, 0x18222a);  // wired glass
            cairo_rectangle(cr, x + 0.5, 12.5, w - 1, 41);
            strokeColor(cr, 0x1a1e1e, 0.8);
            rust(cr, rng, x, 12, w, 42, 8);
        }
        cairo_rectangle(cr, 27, 34, 10, 2);  // push bar
        fillColor(cr, pal::kSteel);
    } else {
        glow(cr, 32, 40, 18, trap ? 0x600000 : 0x30503a, 0.6);
    }
    if (trap) {
        // Scratches that a careful player may notice.
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, 14 + i * 2.5, 38);
            cairo_line_to(cr, 12 + i * 2.5, 50);
            strokeColor(cr, 0x8a7a6a, 0.5, 0.8);
        }
    }
    // EXIT sign above the door; the trap door's glows a wrong, redder green.
    fillRoundRect(cr, 20, 1, 24, 9, 1.5, 0x101410);
    const std::uint32_t lit = trap ? 0x9ae05a : 0x3aff7a;
    if (signLit) {
        glow(cr, 32, 5.5, 16, lit, 0.35);
    }
    label(cr, "EXIT", 32, 5.6, 6.5, signLit ? lit : mix(lit, 0x000000, 0.7));
    // Threshold the player walks over.
    cairo_rectangle(cr, 10, 54, 44, 2);
    fillColor(cr, pal::kSteelDark);
    floorShadow(cr, 32, 58, 26, 3, 0.4);
}

// Padlock: 16 x 20.
void padlock(cairo_t* cr) {
    cairo_arc(cr, 8, 8, 5, M_PI, 2 * M_PI);
    strokeColor(cr, pal::kSteel, 2.0);
    fillRoundRect(cr, 2, 8, 12, 11, 2, 0x8a6a2a);
    fillRoundRect(cr, 2, 8, 12, 3, 1, 0xb08a3a);
    fillEllipse(cr, 8, 13, 1.5, 1.5, 0x1a1208);
    cairo_rectangle(cr, 7.4, 13, 1.2, 3.5);
    fillColor(cr, 0x1a1208);
    Rng rng(820);
    rust(cr, rng, 2, 8, 12, 11, 6);
}

// Room door: 32 x 48, laid from its tile's lower-left corner; collision 0,25,24,20.
void roomDoor(cairo_t* cr, bool open) {
    Rng rng(830);
    fillRoundRect(cr, 0, 2, 32, 46, 1.5, pal::kWallDark);
    cairo_rectangle(cr, 3, 5, 26, 43);
    fillColor(cr, 0x040506);
    if (!open) {
        cairo_rectangle(cr, 3, 5, 26, 43);
        fillColor(cr, 0x5a5a4a);
        cairo_rectangle(cr, 9, 10, 14, 9);
        fillColor(cr, 0x16202a);  // the small window
        cairo_rectangle(cr, 3.5, 5.5, 25, 42);
        strokeColor(cr, 0x2a2a22, 0.8);
        fillEllipse(cr, 24, 30, 1.6, 1.6, pal::kSteel);
        rust(cr, rng, 3, 5, 26, 43, 10);
        label(cr, "ROOM", 16, 24, 4.5, 0x222218);
    } else {
        // The panel swung inwards: only its edge shows against the dark.
        cairo_move_to(cr, 3, 5);
        cairo_line_to(cr, 9, 9);
        cairo_line_to(cr, 9, 48);
        cairo_line_to(cr, 3, 48);
        cairo_close_path(cr);
        fillColor(cr, 0x4a4a3c);
        glow(cr, 18, 30, 12, 0x20282a, 0.5);
    }
}

// Locker body: 16 x 48, the open cabinet behind the door.
void lockerBody(cairo_t* cr) {
    Rng rng(840);
    floorShadow(cr, 8, 46, 8, 2);
    fillRoundRect(cr, 0, 0, 16, 48, 1.2, pal::kSteelDark);
    cairo_rectangle(cr, 1.5, 2, 13, 44);
    fillColor(cr, 0x0a0c0e);
    cairo_rectangle(cr, 1.5, 10, 13, 1);
    fillColor(cr, 0x2a2e32);
    rust(cr, rng, 0, 0, 16, 48, 12);
}

// Locker door: 14 x 44, anchored at its bottom middle; frame 3 shows its inside as it swings.
void lockerDoor(cairo_t* cr, bool inside) {
    Rng rng(inside ? 851 : 850);
    fillRoundRect(cr, 0, 0, 14, 44, 1, inside ? 0x4a5258 : 0x6a747c);
    if (!inside) {
        for (int i = 0; i < 4; ++i) {
            cairo_rectangle(cr, 3, 4 + i * 2.2, 8, 1);  // vents
            fillColor(cr, 0x1a1e22);
        }
        cairo_rectangle(cr, 10.5, 20, 1.4, 6);
        fillColor(cr, 0xb0b8bc);
    } else {
        cairo_rectangle(cr, 2, 3, 10, 38);
        strokeColor(cr, 0x2a2e32, 0.8);
        bloodSplat(cr, rng, 7, 30, 2.5, true);
    }
    rust(cr, rng, 0, 0, 14, 44, 10);
}

// Power item: a hand lamp battery that glints; 32 x 32, collision 12,12,8,8 at the middle.
void powerItem(cairo_t* cr, int frame) {
    glow(cr, 16, 16, 12, pal::kWarm, frame == 1 ? 0.35 : 0.6);
    floorShadow(cr, 16, 22, 6, 1.6);
    fillRoundRect(cr, 11, 10, 10, 13, 1.5, 0xc8a030);
    fillRoundRect(cr, 11, 10, 10, 4, 1.0, 0x404040);
    cairo_rectangle(cr, 14.5, 8.5, 3, 2);
    fillColor(cr, 0xa0a0a0);
    cairo_move_to(cr, 17, 14.5);
    cairo_line_to(cr, 14.5, 18);
    cairo_line_to(cr, 16.5, 18);
    cairo_line_to(cr, 15, 21.5);
    strokeColor(cr, 0x3a2a10, 0.8);
    if (frame == 2) {
        cairo_move_to(cr, 20, 8);
        cairo_line_to(cr, 24, 4);
        cairo_move_to(cr, 22, 10);
        cairo_line_to(cr, 27, 9);
        strokeColor(cr, 0xfff0c0, 0.8);
    }
}

// Key: an old iron key with a paper tag; 32 x 32, collision at the middle.
void key(cairo_t* cr, int frame) {
    glow(cr, 16, 16, 11, 0xd0d8ff, frame == 1 ? 0.2 : 0.45);
    floorShadow(cr, 16, 21, 7, 1.5);
    cairo_arc(cr, 11, 15, 3.5, 0, 2 * M_PI);
    strokeColor(cr, 0x9a8a60, 1.8);
    cairo_move_to(cr, 14, 15);
    cairo_line_to(cr, 24, 15);
    cairo_move_to(cr, 21, 15);
    cairo_line_to(cr, 21, 18);
    cairo_move_to(cr, 23.5, 15);
    cairo_line_to(cr, 23.5, 18.5);
    strokeColor(cr, 0x9a8a60, 1.6);
    fillRoundRect(cr, 6, 18, 6, 4, 0.8, pal::kPaper);
    fillEllipse(cr, 9, 20, 1, 0.8, pal::kBlood);
    if (frame == 2) {
        cairo_move_to(cr, 22, 9);
        cairo_line_to(cr, 22, 12);
        cairo_move_to(cr, 20.5, 10.5);
        cairo_line_to(cr, 23.5, 10.5);
        strokeColor(cr, 0xffffff, 0.8);
    }
}

}  // namespace

void addDoorsAndItems(Registry& r) {
    r.frame(atlas::kMain1, "main_goal_1a.png", 64, 64,
            [](cairo_t* c) { exitDoor(c, false, 0, true); });
    r.frame(atlas::kMain1, "main_goal_1b.png", 64, 64,
            [](cairo_t* c) { exitDoor(c, false, 0, false); });
    r.frame(atlas::kMain1, "main_goal_2.png", 64, 64,
            [](cairo_t* c) { exitDoor(c, false, 1, true); });
    r.frame(atlas::kMain1, "main_goal_3.png", 64, 64,
            [](cairo_t* c) { exitDoor(c, false, 2, true); });
    r.frame(atlas::kMain1, "main_trap_goal_1a.png", 64, 64,
            [](cairo_t* c) { exitDoor(c, true, 0, true); });
    r.frame(atlas::kMain1, "main_trap_goal_1b.png", 64, 64,
            [](cairo_t* c) { exitDoor(c, true, 0, false); });
    r.frame(atlas::kMain1, "main_trap_goal_2.png", 64, 64,
            [](cairo_t* c) { exitDoor(c, true, 1, true); });
    r.frame(atlas::kMain1, "main_trap_goal_3.png", 64, 64,
            [](cairo_t* c) { exitDoor(c, true, 2, true); });
    r.frame(atlas::kMain1, "main_goal_rock.png", 16, 20, padlock);
    r.frame(atlas::kMain1, "main_door_1.png", 32, 48, [](cairo_t* c) { roomDoor(c, false); });
    r.frame(atlas::kMain1, "main_door_2.png", 32, 48, [](cairo_t* c) { roomDoor(c, true); });
    r.frame(atlas::kMain1, "main_locker_1.png", 16, 48, lockerBody);
    r.frame(atlas::kMain1, "main_locker_2.png", 14, 44, [](cairo_t* c) { lockerDoor(c, false); });
    r.frame(atlas::kMain1, "main_locker_3.png", 14, 44, [](cairo_t* c) { lockerDoor(c, true); });
    for (int i = 1; i <= 2; ++i) {
        r.frame(atlas::kMain1, "main_item_" + std::to_string(i) + ".png", 32, 32,
                [i](cairo_t* c) { powerItem(c, i); });
        r.frame(atlas::kMain1, "main_key_" + std::to_string(i) + ".png", 32, 32,
                [i](cairo_t* c) { key(c, i); });
    }
}

}  // namespace art
