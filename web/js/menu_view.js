// The menus as HTML: every shown control a <button> (sliders and toggles <input>s) whose text is
// exactly its label and whose data-control is its object name, every free text an element, each
// at the rectangle the game's layout gives it. Only what the model shows is in the document;
// elements are kept across frames by control key so that focus and pointer state survive.

export class MenuView {
  constructor(root, actions) {
    this.root = root;
    this.actions = actions;
    this.elements = new Map();
  }

  render(model) {
    const seen = new Set();
    // Placed at the model's rectangles when every control has one; a screen without a layout is
    // drawn as a column instead.
    const controls = model.controls || [];
    const placed = Boolean(model.screen && model.screen.width > 0 && model.screen.height > 0) &&
      controls.every((c) => c.rect && c.rect[2] > 0 && c.rect[3] > 0);
    this.root.classList.toggle('flow', !placed);
    // The game lays its screens out for the size the page reported, so this is 1:1; until a
    // layout for that size arrives, the model's screen is fitted to the window.
    this.scaleX = placed ? window.innerWidth / model.screen.width : 1;
    this.scaleY = placed ? window.innerHeight / model.screen.height : 1;
    let order = 0;
    for (const control of model.controls || []) {
      if (control.kind === 'touch' && !this.actions.touchDevice()) continue;
      const id = 'c:' + control.key;
      seen.add(id);
      let element = this.elements.get(id);
      if (!element || element.dataset.kind !== control.kind) {
        if (element) element.remove();
        element = this.create(control);
        this.elements.set(id, element);
      }
      this.update(element, control, placed);
      element.style.order = String(order++);
      if (element.parentNode !== this.root) this.root.appendChild(element);
    }
    let loose = this.root.querySelector('.texts');
    (model.texts || []).forEach((text, index) => {
      if (this.actions.hiddenText && this.actions.hiddenText(text)) return;
      const id = 't:' + index;
      seen.add(id);
      let element = this.elements.get(id);
      if (!element) {
        element = document.createElement('div');
        element.className = 'text';
        this.elements.set(id, element);
      }
      const shown = text.caption ? text.caption + ': ' + text.text : text.text;
      if (element.textContent !== shown) element.textContent = shown;
      element.dataset.name = text.name || '';
      element.style.order = String(-1000 + index);
      if (placed && text.rect) {
        this.place(element, text.rect);
        if (element.parentNode !== this.root) this.root.appendChild(element);
      } else {
        // A text the model gives no place: listed in the screen's text panel.
        if (!loose) {
          loose = document.createElement('div');
          loose.className = 'texts';
          this.root.appendChild(loose);
        }
        if (element.parentNode !== loose) loose.appendChild(element);
      }
    });
    if (loose && !loose.firstChild) loose.remove();
    // A popup or panel lies over part of the screen: what it covers is dimmed behind a backdrop
    // and loses its text, so only what is on top can be read.
    this.root.classList.toggle('has-cover', controls.some((c) => c.covered_by));
    for (const [id, element] of this.elements) {
      if (!seen.has(id)) {
        element.remove();
        this.elements.delete(id);
      }
    }
  }

  clear() {
    for (const element of this.elements.values()) element.remove();
    this.elements.clear();
  }

  create(control) {
    let element;
    if (control.kind === 'slider' || control.kind === 'toggle') {
      element = document.createElement('label');
      const caption = document.createElement('span');
      const input = document.createElement('input');
      input.type = control.kind === 'slider' ? 'range' : 'checkbox';
      if (control.kind === 'slider') input.step = 'any';
      input.addEventListener('input', () => {
        const value = input.type === 'checkbox' ? (input.checked ? 1 : 0) : Number(input.value);
        this.actions.setValue(element.dataset.key, value);
      });
      element.append(caption, input);
    } else if (control.kind === 'touch') {
      // A held control (a fire button, a stick): each finger by its pointer id, down, moves and
      // up where it is, so several can be held at once.
      element = document.createElement('button');
      element.type = 'button';
      element.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        try {
          element.setPointerCapture(event.pointerId);
        } catch {
          // A pointer the browser no longer tracks: its up comes to this element anyway.
        }
        this.actions.pointer('down', event);
      });
      element.addEventListener('pointermove', (event) => {
        if (element.hasPointerCapture(event.pointerId)) this.actions.pointer('move', event);
      });
      element.addEventListener('pointerup', (event) => this.actions.pointer('up', event));
      element.addEventListener('pointercancel', (event) => this.actions.pointer('cancel', event));
    } else {
      element = document.createElement('button');
      element.type = 'button';
      element.addEventListener('click', (event) => {
        event.stopPropagation();
        this.actions.press(element.dataset.key);
      });
    }
    element.classList.add('control', control.kind);
    element.dataset.kind = control.kind;
    return element;
  }

  update(element, control, placed) {
    element.dataset.control = control.name;
    element.dataset.key = control.key;
    // Something of the game's lies over it (a popup's backdrop, the pause panel): the press would
    // go to that, so the page does not let it through either.
    const covered = Boolean(control.covered_by);
    element.classList.toggle('covered', covered);
    if (covered) element.dataset.coveredBy = control.covered_by;
    else delete element.dataset.coveredBy;
    if (element.tagName === 'BUTTON') {
      if (element.textContent !== control.label) element.textContent = control.label;
      element.disabled = !control.enabled;
    } else {
      const caption = element.firstChild;
      const input = element.lastChild;
      if (caption.textContent !== control.label) caption.textContent = control.label;
      input.disabled = !control.enabled;
      input.dataset.control = control.name;
      if (input.type === 'range') {
        input.min = String(control.min ?? 0);
        input.max = String(control.max ?? 1);
        if (document.activeElement !== input && control.value !== undefined) input.value = String(control.value);
      } else if (control.value !== undefined) {
        input.checked = control.value === true;
      }
    }
    if (placed && control.rect) {
      this.place(element, control.rect);
    } else {
      element.style.left = element.style.top = element.style.width = element.style.height = '';
    }
  }

  /// Puts an element at a model rectangle ([x, y, width, height], screen pixels, y down).
  place(element, rect) {
    const [x, y, width, height] = rect;
    element.style.left = x * this.scaleX + 'px';
    element.style.top = y * this.scaleY + 'px';
    element.style.width = width * this.scaleX + 'px';
    element.style.height = height * this.scaleY + 'px';
  }
}
