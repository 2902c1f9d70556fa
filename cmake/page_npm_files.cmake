# The files the page loads from its npm packages, by path under web/: `fieldops serve` builds
# them in (src/app/page) and the static site ships them (src/web, scripts/site.sh), so both
# pages load the same ones.
set(FIELDOPS_PAGE_NPM_FILES
  node_modules/three/build/three.module.js
  node_modules/three/build/three.core.js
  # The page's two faces (SIL OFL 1.1), Latin only: the game's texts are English.
  node_modules/@fontsource/oswald/files/oswald-latin-500-normal.woff2
  node_modules/@fontsource/oswald/files/oswald-latin-700-normal.woff2
  node_modules/@fontsource/barlow/files/barlow-latin-400-normal.woff2
  node_modules/@fontsource/barlow/files/barlow-latin-600-normal.woff2)
