// The mission's HUD over the 3-D view: clock, enemies left, health bar, ammunition, grenades,
// weapon, kills, section and level, a crosshair, the minimap and arrows at the screen's edge for
// enemies out of view. None of it is a control: the pointer goes through to the view.

const MINIMAP_RANGE = 40;

function element(tag, className, parent) {
  const node = document.createElement(tag);
  node.className = className;
  parent.appendChild(node);
  return node;
}

function clock(seconds) {
  const s = Math.max(0, Math.ceil(seconds));
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
}

export class HudView {
  constructor(root) {
    this.root = root;
    this.top = element('div', 'hud-top', root);
    this.clock = element('span', 'hud-clock', this.top);
    this.enemies = element('span', 'hud-enemies', this.top);
    this.level = element('span', 'hud-level', this.top);
    this.kills = element('span', 'hud-kills', this.top);
    this.bottom = element('div', 'hud-bottom', root);
    const bar = element('div', 'hud-health', this.bottom);
    this.healthFill = element('div', 'hud-health-fill', bar);
    this.healthText = element('span', 'hud-health-text', bar);
    this.weapon = element('span', 'hud-weapon', this.bottom);
    this.ammo = element('span', 'hud-ammo', this.bottom);
    this.grenades = element('span', 'hud-grenades', this.bottom);
    this.crosshair = element('div', 'hud-crosshair', root);
    this.state = element('div', 'hud-state', root);
    this.minimap = element('canvas', 'hud-minimap', root);
    this.minimap.width = 140;
    this.minimap.height = 140;
    this.minimapContext = this.minimap.getContext('2d');
    this.indicators = [];
    this.last = {};
  }

  show(on) {
    this.root.hidden = !on;
  }

  set(node, key, text) {
    if (this.last[key] !== text) {
      node.textContent = text;
      this.last[key] = text;
    }
  }

  update(model, mission) {
    const hud = model.hud;
    const world = model.world;
    this.set(this.clock, 'clock', clock(hud.time_left));
    this.set(this.enemies, 'enemies', `Enemies ${hud.enemies_left}`);
    this.set(this.level, 'level', `${hud.section}-${hud.level}`);
    this.set(this.kills, 'kills', `Kills ${hud.kills}`);
    this.placeTop(model);
    const health = hud.max_health > 0 ? Math.max(0, Math.min(1, hud.health / hud.max_health)) : 0;
    const width = `${Math.round(health * 100)}%`;
    if (this.last.health !== width) {
      this.healthFill.style.width = width;
      this.healthFill.classList.toggle('low', health < 0.3);
      this.last.health = width;
    }
    this.set(this.healthText, 'healthText', String(Math.ceil(hud.health)));
    this.set(this.weapon, 'weapon', hud.weapon.name || '');
    this.set(this.ammo, 'ammo', hud.weapon.reloading ? 'Reloading…' : `${hud.weapon.ammo} / ${hud.weapon.reserve}`);
    this.set(this.grenades, 'grenades', `Grenades ${hud.grenades}`);
    // The end screens and the pause panel are the game's own; only a fall needs saying here.
    this.set(this.state, 'state', hud.dead && hud.outcome === 'running' ? 'You are down' : '');
    this.crosshair.classList.toggle('zoomed', Boolean(hud.zoomed));
    this.drawMinimap(world);
    this.drawIndicators(world, mission);
  }

  /// The strip sits at the top centre unless one of the game's shown controls (pause, settings)
  /// is there; then it goes just below the lowest of those, so it never hides a control.
  placeTop(model) {
    const width = window.innerWidth;
    const scaleX = model.screen && model.screen.width > 0 ? width / model.screen.width : 1;
    const scaleY = model.screen && model.screen.height > 0 ? window.innerHeight / model.screen.height : 1;
    const half = this.top.offsetWidth / 2 + 8;
    const left = width / 2 - half;
    const right = width / 2 + half;
    let top = 8;
    for (const control of model.controls || []) {
      if (!control.rect || control.kind === 'touch' || control.covered_by) continue;
      const [x, y, w, h] = control.rect;
      const x0 = x * scaleX;
      const x1 = (x + w) * scaleX;
      const y0 = y * scaleY;
      const y1 = (y + h) * scaleY;
      if (x1 > left && x0 < right && y0 < top + this.top.offsetHeight + 8) top = Math.max(top, y1 + 6);
    }
    const shown = `${Math.round(top)}px`;
    if (this.last.top !== shown) {
      this.top.style.top = shown;
      this.last.top = shown;
    }
  }

  drawMinimap(world) {
    const g = this.minimapContext;
    const size = this.minimap.width;
    const half = size / 2;
    const scale = half / MINIMAP_RANGE;
    g.clearRect(0, 0, size, size);
    g.fillStyle = 'rgba(0, 0, 0, 0.45)';
    g.beginPath();
    g.arc(half, half, half, 0, Math.PI * 2);
    g.fill();
    // Heading up: each soldier by its distance and its bearing off the player's heading.
    for (const soldier of world.soldiers) {
      if (soldier.state === 'dead') continue;
      const distance = Math.min(soldier.distance, MINIMAP_RANGE);
      const angle = (soldier.bearing * Math.PI) / 180;
      const x = half + Math.sin(angle) * distance * scale;
      const y = half - Math.cos(angle) * distance * scale;
      g.fillStyle = soldier.side === 'enemy' ? '#ff4a3a' : '#5a9aff';
      g.fillRect(x - 3, y - 3, 6, 6);
    }
    for (const drop of world.drops) {
      const distance = Math.min(drop.distance, MINIMAP_RANGE);
      const angle = (drop.bearing * Math.PI) / 180;
      g.fillStyle = '#f2c230';
      g.fillRect(half + Math.sin(angle) * distance * scale - 2, half - Math.cos(angle) * distance * scale - 2, 4, 4);
    }
    g.fillStyle = '#ffffff';
    g.beginPath();
    g.moveTo(half, half - 7);
    g.lineTo(half - 5, half + 5);
    g.lineTo(half + 5, half + 5);
    g.fill();
  }

  drawIndicators(world, mission) {
    let used = 0;
    const width = window.innerWidth;
    const height = window.innerHeight;
    for (const soldier of world.soldiers) {
      if (soldier.side !== 'enemy' || soldier.state === 'dead') continue;
      const head = [soldier.pose.position[0], soldier.pose.position[1] + 1.6, soldier.pose.position[2]];
      const p = mission.project(head);
      if (p.inFront && p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height) continue;
      let arrow = this.indicators[used];
      if (!arrow) {
        arrow = element('div', 'hud-indicator', this.root);
        this.indicators.push(arrow);
      }
      used += 1;
      // At the edge, in the direction of the enemy's bearing.
      const angle = (soldier.bearing * Math.PI) / 180;
      const x = width / 2 + Math.sin(angle) * (width / 2 - 24);
      const y = height / 2 - Math.cos(angle) * (height / 2 - 24);
      arrow.hidden = false;
      arrow.style.transform = `translate(${x - 10}px, ${y - 10}px) rotate(${soldier.bearing}deg)`;
    }
    for (let i = used; i < this.indicators.length; i += 1) this.indicators[i].hidden = true;
  }
}
