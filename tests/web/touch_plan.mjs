// Turns an input script (engine/platform/sdl/InputScript.h) into what a player's fingers do on
// the screen: taps stay taps, and the keyboard stick becomes a finger on the on-screen joystick,
// put down on its centre and pushed past its rim for as long as the script holds the stick.
//
// The plan is a list of frames, each with the touches to make before that frame runs and the
// shots to take once it is drawn; frames count from 1, as the script's do.

// Where the stage's joystick sits, in design points: centred, 20 points above the 50-point
// advert strip, half its 80-point base and 16-point thumb overhang up (game/play/GameLayer.cpp).
export const kJoystick = { x: 160, y: 118, radius: 40 };

// Past the rim: the stick clamps there, and rounding to whole CSS pixels cannot fall short.
const kPush = 1.5;

export const kTapFinger = 0;
export const kStickFinger = 9;

export function parseScript(text, source = 'script') {
  const commands = [];
  let frame = 0;
  text.split('\n').forEach((raw, index) => {
    const line = raw.replace(/#.*/, '').trim();
    if (!line)
      return;
    const words = line.split(/\s+/);
    const where = `${source}:${index + 1}`;
    const stamp = words.shift();
    const next = stamp.startsWith('+') ? frame + Number(stamp.slice(1)) : Number(stamp);
    if (!Number.isInteger(next) || next < frame)
      throw new Error(`${where}: bad frame "${stamp}"`);
    frame = Math.max(next, 1);
    const verb = words.shift();
    const numbers = words.map(Number);
    switch (verb) {
      case 'tap':
        commands.push({ frame, verb, x: numbers[0], y: numbers[1] });
        break;
      case 'down':
      case 'move':
      case 'up':
        commands.push({ frame, verb, finger: numbers[0], x: numbers[1], y: numbers[2] });
        break;
      case 'stick':
        commands.push({ frame, verb, x: numbers[0], y: numbers[1] });
        break;
      case 'shot':
        commands.push({ frame, verb, name: words[0] });
        break;
      case 'quit':
        commands.push({ frame, verb });
        break;
      default:
        // Keys have no finger to play them; a script that needs them is not for this test.
        throw new Error(`${where}: "${verb}" cannot be played by touch`);
    }
    if (commands.at(-1).x !== undefined && (Number.isNaN(commands.at(-1).x) ||
                                             Number.isNaN(commands.at(-1).y)))
      throw new Error(`${where}: bad numbers in "${raw.trim()}"`);
  });
  return commands;
}

function stickPoint(x, y) {
  return { x: kJoystick.x + x * kJoystick.radius * kPush,
           y: kJoystick.y + y * kJoystick.radius * kPush };
}

// [{frame, touches: [{type: 'down'|'move'|'up', finger, x, y}], shots: [name]}], frames rising.
export function touchPlan(commands) {
  const frames = new Map();
  const at = (frame) => {
    if (!frames.has(frame))
      frames.set(frame, { frame, touches: [], shots: [], stick: undefined });
    return frames.get(frame);
  };
  for (const c of commands) {
    const step = at(c.frame);
    if (c.verb === 'tap') {
      step.touches.push({ type: 'down', finger: kTapFinger, x: c.x, y: c.y });
      step.touches.push({ type: 'up', finger: kTapFinger, x: c.x, y: c.y });
    } else if (c.verb === 'down' || c.verb === 'move' || c.verb === 'up') {
      if (c.finger === kStickFinger)
        throw new Error(`finger ${kStickFinger} is the joystick's in this plan`);
      step.touches.push({ type: c.verb, finger: c.finger, x: c.x, y: c.y });
    } else if (c.verb === 'stick') {
      // Only the last stick of a frame counts, as in the script.
      step.stick = { x: c.x, y: c.y };
    } else if (c.verb === 'shot') {
      step.shots.push(c.name);
    }
  }
  const plan = [...frames.values()].sort((a, b) => a.frame - b.frame);
  let held = false;
  for (const step of plan) {
    if (step.stick === undefined)
      continue;
    const { x, y } = step.stick;
    const centred = x === 0 && y === 0;
    if (centred && held) {
      step.touches.push({ type: 'up', finger: kStickFinger, ...stickPoint(0, 0) });
      held = false;
    } else if (!centred) {
      if (!held)
        step.touches.push({ type: 'down', finger: kStickFinger, ...stickPoint(0, 0) });
      step.touches.push({ type: 'move', finger: kStickFinger, ...stickPoint(x, y) });
      held = true;
    }
  }
  return plan.map(({ frame, touches, shots }) => ({ frame, touches, shots }));
}

// The plan as an input script again (fingers and all), for a native run of the same touches.
export function planAsScript(plan) {
  const lines = [];
  for (const step of plan) {
    for (const t of step.touches)
      lines.push(`${step.frame} ${t.type} ${t.finger} ${t.x.toFixed(2)} ${t.y.toFixed(2)}`);
    for (const name of step.shots)
      lines.push(`${step.frame} shot ${name}`);
  }
  return lines.join('\n') + '\n';
}
