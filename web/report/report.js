// Draws the report's charts from the figures embedded in the page (the tables beside them are
// already in the page); the written curve, where there is one, is drawn dashed over the measured
// win rates. Every chart names its sample counts: in its title, on each level's
// label and in its tooltips. Sets window.reportDrawn to the number of charts drawn when done.
(function () {
  "use strict";
  const data = JSON.parse(document.getElementById("report-data").textContent);
  window.reportDrawn = 0;
  if (typeof Chart === "undefined") {
    // The tables carry every figure; the notice at the top says why there are no charts.
    window.reportDrawn = -1;
    return;
  }
  Chart.defaults.animation = false;
  Chart.defaults.font.family = '"DejaVu Sans", system-ui, sans-serif';
  Chart.defaults.maintainAspectRatio = false;
  const palette = ["#1f6fb2", "#d2691e", "#2e8b57", "#8e44ad", "#c0392b", "#7f8c8d", "#b8860b", "#16a085"];

  const pct = (v) => (v * 100).toFixed(1) + "%";
  const levelLabels = (levels) => levels.map((l) => ["L" + l.level, "n=" + l.played]);
  const countTooltip = (levels) => ({
    callbacks: { afterLabel: (item) => "n = " + levels[item.dataIndex].played + " missions" },
  });
  const draw = (id, config) => {
    const canvas = document.getElementById(id);
    if (!canvas) return;
    new Chart(canvas, config);
    window.reportDrawn += 1;
  };

  data.groups.forEach((group, g) => {
    // The curve: every section's win rate by bands of five levels (a band's rate stands on its
    // count, where one level's few missions would swing to 0 or 1), the written curve dashed over
    // it in the same colour.
    const bandsOf = (section) => group.bands.filter((b) => b.section === section);
    const maxBands = Math.max(0, ...group.sections.map((s) => bandsOf(s.section).length));
    const bandAxis = Array.from({ length: maxBands }, (_, i) => `L${i * 5}–${i * 5 + 4}`);
    const datasets = [];
    group.sections.forEach((s, i) => {
      const colour = palette[i % palette.length];
      const bands = bandsOf(s.section);
      datasets.push({
        label: `section ${s.section} measured (n=${s.played})`,
        data: bandAxis.map((_, b) => (bands[b] && bands[b].played > 0 ? bands[b].measured : null)),
        counts: bandAxis.map((_, b) => (bands[b] ? bands[b].played : 0)),
        borderColor: colour,
        backgroundColor: colour,
        spanGaps: false,
        pointRadius: 3,
      });
      if (bands.some((b) => b.written !== null)) {
        datasets.push({
          label: `section ${s.section} written`,
          data: bandAxis.map((_, b) => (bands[b] ? bands[b].written : null)),
          borderColor: colour,
          backgroundColor: colour,
          borderDash: [6, 4],
          borderWidth: 1.5,
          pointRadius: 0,
        });
      }
    });
    draw(`g${g}-curve`, {
      type: "line",
      data: { labels: bandAxis, datasets },
      options: {
        scales: { y: { min: 0, max: 1, title: { display: true, text: "win rate" } } },
        plugins: {
          tooltip: {
            callbacks: {
              label: (item) => {
                const set = item.dataset;
                if (item.raw === null) return `${set.label}: –`;
                return set.counts
                  ? `${set.label.replace(/ \(n=.*/, "")}: ${pct(item.raw)} of ${set.counts[item.dataIndex]} missions`
                  : `${set.label}: ${pct(item.raw)}`;
              },
            },
          },
        },
      },
    });

    group.sections.forEach((s) => {
      const id = `g${g}-s${s.section}`;
      const levels = s.levels;
      const labels = levelLabels(levels);
      const winSets = [{ type: "bar", label: "measured", data: levels.map((l) => l.winRate), backgroundColor: "#1f6fb2", order: 2 }];
      if (s.written.length > 0) {
        winSets.push({
          type: "line",
          label: "written",
          data: levels.map((l) => (l.level < s.written.length ? s.written[l.level] : null)),
          borderColor: "#d2691e",
          backgroundColor: "#d2691e",
          borderDash: [6, 4],
          pointRadius: 0,
          order: 1,
        });
      }
      draw(`${id}-win`, {
        type: "bar",
        data: { labels, datasets: winSets },
        options: {
          scales: { y: { min: 0, max: 1 } },
          plugins: { legend: { display: s.written.length > 0 }, tooltip: countTooltip(levels) },
        },
      });
      draw(`${id}-time`, {
        type: "line",
        data: {
          labels,
          datasets: [
            { label: "90th percentile", data: levels.map((l) => l.timeLeft.p90), borderColor: "#9bbbd9", backgroundColor: "rgba(31,111,178,0.15)", fill: "+2", pointRadius: 0 },
            { label: "median", data: levels.map((l) => l.timeLeft.p50), borderColor: "#1f6fb2", backgroundColor: "#1f6fb2", pointRadius: 2 },
            { label: "10th percentile", data: levels.map((l) => l.timeLeft.p10), borderColor: "#9bbbd9", backgroundColor: "#9bbbd9", pointRadius: 0 },
          ],
        },
        options: {
          scales: { y: { min: 0, title: { display: true, text: "seconds left" } } },
          plugins: { tooltip: countTooltip(levels) },
        },
      });
      draw(`${id}-coins`, {
        type: "bar",
        data: { labels, datasets: [{ label: "coins per mission", data: levels.map((l) => l.coinsPerMission), backgroundColor: "#b8860b" }] },
        options: { plugins: { legend: { display: false }, tooltip: countTooltip(levels) } },
      });
      draw(`${id}-loss`, {
        type: "bar",
        data: {
          labels,
          datasets: [
            { label: "death", data: levels.map((l) => l.lostDeath), backgroundColor: "#c0392b" },
            { label: "time", data: levels.map((l) => l.lostTime), backgroundColor: "#d2691e" },
            { label: "other", data: levels.map((l) => l.lostOther), backgroundColor: "#7f8c8d" },
          ],
        },
        options: {
          scales: { x: { stacked: true }, y: { stacked: true, beginAtZero: true, title: { display: true, text: "missions lost" } } },
          plugins: { tooltip: countTooltip(levels) },
        },
      });
    });
  });
})();
