// The mission's HUD over the 3-D view, by the genre's conventions: the clock, kills and enemies
// left at the top; the minimap at the top left; the kill feed with the coins a kill pays at the
// top right; the crosshair with its hit marker, the headshot callout and the reload's progress
// in the middle; the red edge that grows with damage and points where it came from; health
// with its number; ammunition (loaded and reserve, red with a reload prompt when low) and
// grenades. On a desktop the weapon slots with their keys and a line of key help; on a phone
// the game's own buttons carry the figures (the grenade count on the grenade button, the
// reload's progress round the reload button) and the ammunition sits by the fire button.
//
// None of it is a control: the pointer goes through to the view. It follows the model only;
// what flashes (a hit, a kill) is found from counters in the model that only rise, so a skipped
// frame loses nothing.
//
// It runs with every model frame, on a phone's CPU: the document is written only where a value
// changed, and read (a size, a button's place) only when what it depends on changed, so a frame
// forces no layout.

import { safeArea } from './safe_area.js';
import { viewport } from './viewport.js';

const MINIMAP_RANGE = 40;
const FEED_SECONDS = 3;
const HELP_SECONDS = 14;
const HELP_SEEN_KEY = 'fieldops.hud.help-seen';
/// Loaded rounds at or under this share of a magazine count as low.
const LOW_AMMO = 0.25;

function element(tag, className, parent, text) {
  const node = document.createElement(tag);
  node.className = className;
  if (text !== undefined) node.textContent = text;
  parent.appendChild(node);
  return node;
}

function clock(seconds) {
  const s = Math.max(0, Math.ceil(seconds));
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
}

/// A weapon's name for the player: the catalogue's, else its picture's ("weapon_knife": KNIFE).
export function weaponLabel(slot) {
  if (slot.name) return slot.name;
  return (slot.picture || '').replace(/^weapon_/, '').replace(/_/g, ' ').toUpperCase() || `SLOT ${slot.slot}`;
}

/// The weapon slots as the desktop shows them: in slot order, so each keeps its key.
/// One entry per weapon (two buttons may offer the same one; the one in hand comes first).
export function orderedSlots(hud) {
  const bySlot = new Map();
  for (const entry of hud.slots || []) {
    if (!bySlot.has(entry.slot)) bySlot.set(entry.slot, entry);
  }
  return [...bySlot.values()].sort((a, b) => a.slot - b.slot);
}

/// Whether what a placement depends on (four values, compared by identity) differs from what
/// `memo` last held, keeping them: the HUD reads the document again only then. Arguments, not an
/// object, so the check allocates nothing in the frame.
function changedSince(memo, a, b, c, d) {
  if (memo.length === 4 && memo[0] === a && memo[1] === b && memo[2] === c && memo[3] === d) return false;
  memo[0] = a;
  memo[1] = b;
  memo[2] = c;
  memo[3] = d;
  return true;
}

export class HudView {
  constructor(root, { touch }) {
    this.root = root;
    this.touch = touch;
    this.now = () => performance.now() / 1000;

    this.damage = element('div', 'hud-damage', root);
    this.hurtMarks = [];
    this.scope = element('div', 'hud-scope', root);

    this.top = element('div', 'hud-top', root);
    this.clock = element('span', 'hud-clock', this.top);
    this.kills = element('span', 'hud-kills hud-icon-text', this.top);
    this.enemies = element('span', 'hud-enemies hud-icon-text', this.top);
    this.level = element('span', 'hud-level', this.top);

    this.minimap = element('canvas', 'hud-minimap', root);
    this.minimap.width = 160;
    this.minimap.height = 160;
    this.minimapContext = this.minimap.getContext('2d');

    this.feed = element('div', 'hud-feed', root);
    this.feedItems = [];

    this.crosshair = element('div', 'hud-crosshair', root);
    for (const arm of ['n', 'e', 's', 'w']) element('i', `arm ${arm}`, this.crosshair);
    element('i', 'dot', this.crosshair);
    this.hitMarker = element('div', 'hud-hitmarker', root);
    for (const arm of ['a', 'b', 'c', 'd']) element('i', arm, this.hitMarker);
    this.callout = element('div', 'hud-callout', root);
    this.reload = element('div', 'hud-reload', root);
    this.reloadText = element('span', 'hud-reload-text', this.reload, 'RELOADING');
    this.reloadBar = element('div', 'hud-reload-bar', this.reload);
    this.reloadFill = element('div', 'hud-reload-fill', this.reloadBar);
    this.state = element('div', 'hud-state', root);

    this.health = element('div', 'hud-health', root);
    this.healthIcon = element('span', 'hud-health-icon', this.health);
    const bar = element('div', 'hud-health-bar', this.health);
    this.healthFill = element('div', 'hud-health-fill', bar);
    this.healthText = element('span', 'hud-health-text', this.health);

    this.ammo = element('div', 'hud-ammo', root);
    this.weaponName = element('span', 'hud-weapon-name', this.ammo);
    const count = element('div', 'hud-ammo-count', this.ammo);
    this.clip = element('span', 'hud-clip', count);
    this.reserve = element('span', 'hud-reserve', count);
    this.prompt = element('span', 'hud-prompt', this.ammo);
    this.grenades = element('span', 'hud-grenades hud-icon-text', this.ammo);

    this.slots = element('div', 'hud-slots', root);
    this.slotCards = [];
    this.help = element('div', 'hud-help', root,
      'WASD move · Mouse aim · Click fire · Right click zoom · R reload · G grenade · 1-3 weapons · I inventory · Esc pause');

    this.indicators = [];
    this.last = {};
    this.seen = null;
    this.flash = { hit: 0, head: 0, hurt: 0, shot: 0 };
    this.helpUntil = 0;
  }

  show(on) {
    if (this.shown && !on) this.reset();
    this.shown = on;
    if (this.root.hidden === on) this.root.hidden = !on;
  }

  /// Out of a mission: the next one starts with no flashes, no feed and fresh counters.
  reset() {
    this.seen = null;
    this.hurtFrom = null;
    this.flash = { hit: 0, head: 0, hurt: 0, shot: 0 };
    for (const item of this.feedItems) item.at = -Infinity;
  }

  set(node, key, text) {
    if (this.last[key] !== text) {
      node.textContent = text;
      this.last[key] = text;
    }
  }

  /// `id` names the node and the class together.
  toggle(node, id, className, on) {
    if (this.last[id] !== on) {
      node.classList.toggle(className, on);
      this.last[id] = on;
    }
  }

  /// `id` names the node and the property together.
  style(node, id, property, value) {
    if (this.last[id] !== value) {
      node.style.setProperty(property, value);
      this.last[id] = value;
    }
  }

  /// Shows or hides a node the HUD keeps for reuse, writing only a change.
  showNode(node, on) {
    if (node.hidden === on) node.hidden = !on;
  }

  update(model, mission) {
    const hud = model.hud;
    const world = model.world;
    const now = this.now();
    const touch = this.touch();
    this.toggle(this.root, 'root:touch', 'touch', touch);
    this.events(hud, now);

    this.set(this.clock, 'clock', clock(hud.time_left));
    this.toggle(this.clock, 'clock:low', 'low', hud.time_left <= 30);
    this.set(this.kills, 'kills', String(hud.kills));
    this.set(this.enemies, 'enemies', String(hud.enemies_left));
    this.set(this.level, 'level', `${hud.section}-${hud.level}`);
    this.placeTop(model);

    const health = hud.max_health > 0 ? Math.max(0, Math.min(1, hud.health / hud.max_health)) : 0;
    const healthWidth = Math.round(health * 1000);
    if (this.last.healthWidth !== healthWidth) {
      this.last.healthWidth = healthWidth;
      this.healthFill.style.width = `${healthWidth / 10}%`;
    }
    this.toggle(this.health, 'health:low', 'low', health < 0.3);
    // As a percentage of the maximum: the player's hit points run from 0 to 1, and a bare "1"
    // reads as nearly dead.
    this.set(this.healthText, 'healthText', String(Math.ceil(health * 100)));
    // The edge reddens as health goes, and flares for a moment with each hit taken.
    const flare = Math.max(0, 1 - (now - this.flash.hurt) / 0.6);
    const damage = Math.round(Math.min(1, (1 - health) * 0.8 + flare * 0.6) * 100);
    if (this.last.damage !== damage) {
      this.last.damage = damage;
      this.damage.style.opacity = String(damage / 100);
    }
    this.drawHurtMarks(hud, now);

    const weapon = hud.weapon;
    const low = weapon.clip > 0 && weapon.ammo <= Math.max(1, Math.floor(weapon.clip * LOW_AMMO));
    const empty = weapon.ammo === 0 && weapon.reserve === 0;
    this.set(this.weaponName, 'weaponName', weapon.name || weaponLabel({ slot: weapon.slot, picture: '' }));
    this.set(this.clip, 'clip', String(weapon.ammo));
    this.set(this.reserve, 'reserve', `/ ${weapon.reserve}`);
    this.toggle(this.ammo, 'ammo:low', 'low', low && !weapon.reloading);
    let prompt = '';
    if (empty) prompt = 'NO AMMO';
    else if (low && !weapon.reloading && weapon.reserve > 0) prompt = touch ? 'TAP RELOAD' : 'R  RELOAD';
    this.set(this.prompt, 'prompt', prompt);
    this.set(this.grenades, 'grenades', String(hud.grenades));

    this.toggle(this.reload, 'reload:on', 'on', Boolean(weapon.reloading));
    const reloaded = Math.round((weapon.reload_progress || 0) * 100);
    if (this.last.reloaded !== reloaded) {
      this.last.reloaded = reloaded;
      this.reloadFill.style.width = `${reloaded}%`;
    }

    this.toggle(this.crosshair, 'cross:zoomed', 'zoomed', Boolean(hud.zoomed));
    this.toggle(this.scope, 'scope:on', 'on', Boolean(hud.zoomed));
    this.toggle(this.crosshair, 'cross:kick', 'kick', now - this.flash.shot < 0.12);
    const hitAge = now - Math.max(this.flash.hit, this.flash.head);
    this.toggle(this.hitMarker, 'hit:on', 'on', hitAge < 0.22);
    this.toggle(this.hitMarker, 'hit:head', 'head', now - this.flash.head < 0.22);
    this.toggle(this.callout, 'callout:on', 'on', now - this.flash.head < 1.2);
    this.set(this.callout, 'calloutText', 'HEADSHOT');
    // The end screens and the pause panel are the game's own; only a fall needs saying here.
    this.set(this.state, 'state', hud.dead && hud.outcome === 'running' ? 'YOU ARE DOWN' : '');

    this.drawFeed(now);
    this.drawSlots(model, touch);
    this.placeByControls(model, touch);
    this.decorateControls(model, touch, low);
    const showHelp = !touch && now < this.helpUntil;
    this.toggle(this.help, 'help:on', 'on', showHelp);
    this.drawMinimap(world);
    this.drawIndicators(world, mission);
  }

  /// What rose since the last model: shots fired, hits landed, headshots, kills (with the coins
  /// they added), hits taken.
  events(hud, now) {
    let seen = this.seen;
    // Counters only rise within a mission: one that fell is a new mission (a restart, the next
    // level) that came without a screen between.
    if (seen && (hud.kills < seen.kills || hud.hits < seen.hits || hud.hurt < seen.hurt)) {
      this.reset();
      seen = null;
    }
    const ammo = hud.weapon.ammo + hud.weapon.reserve;
    if (!seen) {
      this.seen = { hits: hud.hits, heads: hud.headshots, kills: hud.kills, hurt: hud.hurt, coins: hud.coins,
        ammo, slot: hud.weapon.slot };
      // A mission's first model: the key help, once per browser.
      if (!this.touch() && !localStorage.getItem(HELP_SEEN_KEY)) {
        this.helpUntil = now + HELP_SECONDS;
        try {
          localStorage.setItem(HELP_SEEN_KEY, '1');
        } catch {
          // Storage refused: the help shows again next time.
        }
      }
      return;
    }
    // The counters as of the frame before, before `seen` takes this one's.
    const before = this.before || (this.before = {});
    Object.assign(before, seen);
    seen.hits = hud.hits;
    seen.heads = hud.headshots;
    seen.kills = hud.kills;
    seen.hurt = hud.hurt;
    seen.coins = hud.coins;
    seen.ammo = ammo;
    seen.slot = hud.weapon.slot;
    this.rose(hud, before, ammo, now);
  }

  /// The flashes and the feed's entries for what rose since `seen`.
  rose(hud, seen, ammo, now) {
    if (hud.hits > seen.hits) this.flash.hit = now;
    if (hud.headshots > seen.heads) this.flash.head = now;
    if (hud.hurt > seen.hurt) {
      this.flash.hurt = now;
      this.hurtFrom = { bearing: hud.hurt_bearing, at: now };
    }
    if (ammo < seen.ammo && hud.weapon.slot === seen.slot) this.flash.shot = now;
    if (hud.kills > seen.kills) {
      const head = hud.headshots > seen.heads;
      const coins = Math.max(0, hud.coins - seen.coins);
      for (let k = seen.kills; k < hud.kills; k += 1) {
        const weapon = hud.weapon.name || 'KILL';
        this.pushFeed(`${weapon}  ✕  ${head ? 'HEADSHOT' : 'ENEMY'}`, k === hud.kills - 1 ? coins : 0, head, now);
      }
    }
  }

  pushFeed(text, coins, head, now) {
    let item = this.feedItems.find((i) => now - i.at > FEED_SECONDS);
    if (!item) {
      const node = element('div', 'hud-feed-item', this.feed);
      const label = element('span', 'hud-feed-text', node);
      const reward = element('span', 'hud-feed-coins', node);
      item = { node, label, reward, at: 0 };
      this.feedItems.push(item);
    }
    item.at = now;
    item.label.textContent = text;
    item.reward.textContent = coins > 0 ? `+${coins}` : '';
    item.reward.hidden = coins <= 0;
    item.node.classList.toggle('head', head);
    // Newest at the top.
    this.feed.prepend(item.node);
  }

  drawFeed(now) {
    let shown = 0;
    for (const item of this.feedItems) {
      const age = now - item.at;
      const on = age <= FEED_SECONDS && shown < 3;
      if (on) shown += 1;
      this.showNode(item.node, on);
      if (!on) continue;
      const opacity = age > FEED_SECONDS - 0.5 ? ((FEED_SECONDS - age) / 0.5).toFixed(2) : '1';
      if (item.opacity !== opacity) {
        item.opacity = opacity;
        item.node.style.opacity = opacity;
      }
    }
  }

  drawHurtMarks(hud, now) {
    const from = this.hurtFrom;
    let mark = this.hurtMarks[0];
    if (!mark) {
      mark = element('div', 'hud-hurt', this.root);
      this.hurtMarks.push(mark);
    }
    const age = from ? now - from.at : Infinity;
    const on = age < 1.2;
    this.showNode(mark, on);
    if (on) {
      const bearing = Math.round(from.bearing);
      if (mark.bearing !== bearing) {
        mark.bearing = bearing;
        mark.style.transform = `translate(-50%, -50%) rotate(${bearing}deg)`;
      }
      const opacity = Math.round((1 - age / 1.2) * 100);
      if (mark.opacity !== opacity) {
        mark.opacity = opacity;
        mark.style.opacity = String(opacity / 100);
      }
    }
  }

  /// The desktop's weapon slots: name, loaded/reserve of the one in hand, key 1..3 by slot order.
  drawSlots(model, touch) {
    const slots = touch ? [] : orderedSlots(model.hud);
    const hand = model.hud.weapon.slot;
    const key = slots.map((s) => `${s.slot}:${s.control}`).join('|') + `#${hand}`;
    if (this.last.slots !== key) {
      this.last.slots = key;
      while (this.slotCards.length < slots.length) {
        const card = element('div', 'hud-slot', this.slots);
        const k = element('span', 'hud-slot-key', card);
        const name = element('span', 'hud-slot-name', card);
        this.slotCards.push({ card, k, name });
      }
      this.slotCards.forEach((c, i) => {
        const slot = slots[i];
        c.card.hidden = !slot;
        if (!slot) return;
        c.k.textContent = String(i + 1);
        c.name.textContent = weaponLabel(slot);
        c.card.classList.toggle('in-hand', slot.slot === hand && !slot.control);
      });
    }
  }

  /// On a phone the ammunition sits by the fire button, over the reload button's arc, and the
  /// kill feed under the pause row: both from the game's rectangles, so they follow its layout.
  placeByControls(model, touch) {
    this.placedFor = this.placedFor || [];
    if (!changedSince(this.placedFor, model.controls, touch, viewport.width, viewport.height)) return;
    const find = (name) => (model.controls || []).find((c) => c.name === name && c.rect);
    // The game's rectangles are measured in the safe area, from its corner.
    const safe = safeArea();
    const sx = model.screen && model.screen.width > 0 ? safe.width / model.screen.width : 1;
    const sy = model.screen && model.screen.height > 0 ? safe.height / model.screen.height : 1;
    const reload = touch ? find('Reload') : null;
    let ammo = '';
    if (reload) {
      const right = viewport.width - safe.left - (reload.rect[0] + reload.rect[2]) * sx;
      const bottom = viewport.height - safe.top - reload.rect[1] * sy + 6;
      ammo = `${Math.round(right)}px|${Math.round(bottom)}px`;
    }
    if (this.last.ammoAt !== ammo) {
      this.last.ammoAt = ammo;
      const [right, bottom] = ammo ? ammo.split('|') : ['', ''];
      this.ammo.style.right = right;
      this.ammo.style.bottom = bottom;
    }
    let feedTop = safe.top;
    for (const name of ['Pause', 'EnableSettings', 'AutoFire']) {
      const c = find(name);
      if (c && !c.covered_by && c.enabled) feedTop = Math.max(feedTop, safe.top + (c.rect[1] + c.rect[3]) * sy);
    }
    this.style(this.feed, 'feed:top', 'top', `${Math.round(feedTop + 8)}px`);
  }

  /// The game's own buttons carry figures of the HUD on a phone: the grenade count on the grenade
  /// button, the reload's progress round the reload button (red when it is wanted).
  decorateControls(model, touch, low) {
    if (!touch) return;
    const hud = model.hud;
    const buttons = this.buttonsOf(model);
    for (const name of ['BackupWeapon', 'SecondaryWeapon']) {
      const button = buttons[name];
      if (!button) continue;
      let label = '';
      for (const slot of hud.slots || []) {
        if (slot.control === name) {
          label = weaponLabel(slot);
          break;
        }
      }
      if (button.dataset.weapon !== label) button.dataset.weapon = label;
    }
    const grenade = buttons.Grenade;
    if (grenade && grenade.dataset.count !== String(hud.grenades)) grenade.dataset.count = String(hud.grenades);
    const reload = buttons.Reload;
    if (reload) {
      const progress = hud.weapon.reloading ? String(Math.round((hud.weapon.reload_progress || 0) * 100)) : '';
      if (reload.dataset.progress !== progress) {
        reload.dataset.progress = progress;
        reload.style.setProperty('--progress', `${progress || 0}%`);
      }
      const wanted = low && !hud.weapon.reloading && hud.weapon.reserve > 0;
      if (reload.classList.contains('wanted') !== wanted) reload.classList.toggle('wanted', wanted);
    }
  }

  /// The menus' buttons the HUD writes on, looked up again only when the screen changed.
  buttonsOf(model) {
    const cache = this.buttons || (this.buttons = { controls: null, found: {} });
    const found = cache.found;
    let stale = cache.controls !== model.controls;
    for (const name in found) if (found[name] && !found[name].isConnected) stale = true;
    if (stale) {
      cache.controls = model.controls;
      const screen = document.getElementById('screen');
      for (const name of ['BackupWeapon', 'SecondaryWeapon', 'Grenade', 'Reload']) {
        found[name] = screen.querySelector(`[data-control="${name}"]`);
      }
    }
    return found;
  }

  /// The strip sits at the top centre unless one of the game's shown controls (pause, settings)
  /// is there; then it goes just below the lowest of those, so it never hides a control.
  placeTop(model) {
    // Where it goes changes only with the screen's controls, the window and the strip's own size,
    // which follows the lengths of its texts: only then is the document read (and laid out).
    const last = this.last;
    const shape = last.clock.length + last.kills.length * 100 + last.enemies.length * 10000 + last.level.length * 1000000;
    this.topFor = this.topFor || [];
    if (!changedSince(this.topFor, model.controls, shape, viewport.width, viewport.height)) return;
    const width = viewport.width;
    // The game's rectangles are measured in the safe area, from its corner.
    const safe = safeArea();
    const scaleX = model.screen && model.screen.width > 0 ? safe.width / model.screen.width : 1;
    const scaleY = model.screen && model.screen.height > 0 ? safe.height / model.screen.height : 1;
    const half = this.top.offsetWidth / 2 + 8;
    const left = width / 2 - half;
    const right = width / 2 + half;
    let top = 8 + safe.top;
    const height = this.top.offsetHeight;
    for (const control of model.controls || []) {
      if (!control.rect || control.kind === 'touch' || control.covered_by) continue;
      const [x, y, w, h] = control.rect;
      const x0 = safe.left + x * scaleX;
      const x1 = safe.left + (x + w) * scaleX;
      const y0 = safe.top + y * scaleY;
      const y1 = safe.top + (y + h) * scaleY;
      if (!(x1 > left && x0 < right && y0 < top + height + 8)) continue;
      // Only what the page draws counts (the desktop leaves the phone's buttons out).
      const drawn = document.querySelector(`#screen [data-key="${CSS.escape(control.key)}"]`);
      if (drawn && drawn.offsetParent !== null) top = Math.max(top, y1 + 6);
    }
    const shown = `${Math.round(top)}px`;
    if (this.last.top !== shown) {
      this.top.style.top = shown;
      this.last.top = shown;
    }
  }

  /// A layer of the minimap that never changes, drawn once.
  minimapLayer(paint) {
    const layer = document.createElement('canvas');
    layer.width = this.minimap.width;
    layer.height = this.minimap.height;
    paint(layer.getContext('2d'), layer.width / 2);
    return layer;
  }

  drawMinimap(world) {
    if (!this.minimapBack) {
      this.minimapBack = this.minimapLayer((g, half) => {
        g.fillStyle = 'rgba(13, 17, 21, 0.62)';
        g.beginPath();
        g.arc(half, half, half - 2, 0, Math.PI * 2);
        g.fill();
        g.strokeStyle = 'rgba(143, 163, 181, 0.35)';
        g.lineWidth = 1;
        for (const r of [0.33, 0.66]) {
          g.beginPath();
          g.arc(half, half, (half - 6) * r, 0, Math.PI * 2);
          g.stroke();
        }
        // The view's cone ahead.
        g.fillStyle = 'rgba(238, 242, 245, 0.08)';
        g.beginPath();
        g.moveTo(half, half);
        g.arc(half, half, half - 6, -Math.PI / 2 - 0.6, -Math.PI / 2 + 0.6);
        g.fill();
      });
      this.minimapFront = this.minimapLayer((g, half) => {
        g.strokeStyle = 'rgba(143, 163, 181, 0.8)';
        g.lineWidth = 2;
        g.beginPath();
        g.arc(half, half, half - 2, 0, Math.PI * 2);
        g.stroke();
        g.fillStyle = '#eef2f5';
        g.beginPath();
        g.moveTo(half, half - 8);
        g.lineTo(half - 6, half + 6);
        g.lineTo(half, half + 3);
        g.lineTo(half + 6, half + 6);
        g.fill();
      });
    }
    const g = this.minimapContext;
    const size = this.minimap.width;
    const half = size / 2;
    const scale = (half - 6) / MINIMAP_RANGE;
    g.clearRect(0, 0, size, size);
    g.drawImage(this.minimapBack, 0, 0);
    // Heading up: each soldier by its distance and its bearing off the player's heading; one
    // path a side.
    for (const side of ['enemy', 'companion']) {
      const radius = side === 'enemy' ? 4.5 : 3.5;
      g.beginPath();
      for (const soldier of world.soldiers) {
        if (soldier.state === 'dead' || (soldier.side === 'enemy') !== (side === 'enemy')) continue;
        const distance = Math.min(soldier.distance, MINIMAP_RANGE);
        const angle = (soldier.bearing * Math.PI) / 180;
        const x = half + Math.sin(angle) * distance * scale;
        const y = half - Math.cos(angle) * distance * scale;
        g.moveTo(x + radius, y);
        g.arc(x, y, radius, 0, Math.PI * 2);
      }
      g.fillStyle = side === 'enemy' ? '#ff3b30' : '#3f8fff';
      g.fill();
    }
    g.fillStyle = '#ffd54a';
    for (const drop of world.drops) {
      const distance = Math.min(drop.distance, MINIMAP_RANGE);
      const angle = (drop.bearing * Math.PI) / 180;
      g.fillRect(half + Math.sin(angle) * distance * scale - 2.5, half - Math.cos(angle) * distance * scale - 2.5, 5, 5);
    }
    g.drawImage(this.minimapFront, 0, 0);
  }

  drawIndicators(world, mission) {
    let used = 0;
    const width = viewport.width;
    const height = viewport.height;
    const head = this.head || (this.head = [0, 0, 0]);
    const p = this.projected || (this.projected = { x: 0, y: 0, inFront: false });
    for (const soldier of world.soldiers) {
      if (soldier.side !== 'enemy' || soldier.state === 'dead') continue;
      const at = soldier.pose.position;
      head[0] = at[0];
      head[1] = at[1] + 1.6;
      head[2] = at[2];
      mission.project(head, p);
      if (p.inFront && p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height) continue;
      let arrow = this.indicators[used];
      if (!arrow) {
        arrow = element('div', 'hud-indicator', this.root);
        this.indicators.push(arrow);
      }
      used += 1;
      // Round the crosshair, in the direction of the enemy's bearing.
      const angle = (soldier.bearing * Math.PI) / 180;
      const radius = Math.min(width, height) * 0.3;
      const x = Math.round((width / 2 + Math.sin(angle) * radius - 9) * 2) / 2;
      const y = Math.round((height / 2 - Math.cos(angle) * radius - 9) * 2) / 2;
      const turn = Math.round(soldier.bearing);
      this.showNode(arrow, true);
      if (arrow.x !== x || arrow.y !== y || arrow.turn !== turn) {
        arrow.x = x;
        arrow.y = y;
        arrow.turn = turn;
        arrow.style.transform = `translate(${x}px, ${y}px) rotate(${turn}deg)`;
      }
    }
    for (let i = used; i < this.indicators.length; i += 1) this.showNode(this.indicators[i], false);
  }
}
