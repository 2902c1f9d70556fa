// Aiming from window.fieldops.lastFrame, the way a person would with the mouse: the turn from
// the camera to a target point, in the page's mouse pixels.

/// Degrees the game turns for one CSS pixel of mouse movement (the page's look messages).
export const DEGREES_PER_PIXEL = 0.15;

function wrap(degrees) {
  let d = degrees % 360;
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

/// The living enemy nearest to the player, or null.
export function nearestEnemy(frame) {
  let best = null;
  for (const soldier of frame.world.soldiers) {
    if (soldier.side !== 'enemy' || soldier.state === 'dead' || soldier.health <= 0) continue;
    if (!best || soldier.distance < best.distance) best = soldier;
  }
  return best;
}

/// Mouse pixels (dx right, dy down) that turn the camera onto `point` ([x, y, z], engine metres).
export function turnTowards(frame, point) {
  const eye = frame.world.camera;
  const dx = point[0] - eye.position[0];
  const dy = point[1] - eye.position[1];
  const dz = point[2] - eye.position[2];
  const yaw = (Math.atan2(dx, dz) * 180) / Math.PI;
  const pitch = (-Math.atan2(dy, Math.hypot(dx, dz)) * 180) / Math.PI;
  const turnYaw = wrap(yaw - eye.yaw);
  const turnPitch = pitch - eye.pitch;
  return { dx: turnYaw / DEGREES_PER_PIXEL, dy: turnPitch / DEGREES_PER_PIXEL, off: Math.hypot(turnYaw, turnPitch) };
}
