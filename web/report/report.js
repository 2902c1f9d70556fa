// Draws the report's charts from the figures embedded in the page (the tables beside them are
// already in the page). Every chart names its sample counts: in its title, on each level's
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
    // The curve: every section's win rate per level in one chart.
    const maxLevel = Math.max(0, ...group.sections.flatMap((s) => s.levels.map((l) => l.level)));
    const levelsAxis = Array.from({ length: maxLevel + 1 }, (_, i) => "L" + i);
    draw(`g${g}-curve`, {
      type: "line",
      data: {
        labels: levelsAxis,
        datasets: group.sections.map((s, i) => {
          const byLevel = new Map(s.levels.map((l) => [l.level, l]));
          return {
            label: `section ${s.section} (n=${s.played})`,
            data: levelsAxis.map((_, level) => (byLevel.has(level) ? byLevel.get(level).winRate : null)),
            borderColor: palette[i % palette.length],
            backgroundColor: palette[i % palette.length],
            spanGaps: true,
            pointRadius: 2,
          };
        }),
      },
      options: {
        scales: { y: { min: 0, max: 1, title: { display: true, text: "win rate" } } },
        plugins: {
          tooltip: {
            callbacks: {
              label: (item) => {
                const s = group.sections[item.datasetIndex];
                const l = s.levels.find((x) => "L" + x.level === item.label);
                return `section ${s.section}: ${pct(item.raw)} of ${l ? l.played : 0} missions`;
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
      draw(`${id}-win`, {
        type: "bar",
        data: { labels, datasets: [{ label: "win rate", data: levels.map((l) => l.winRate), backgroundColor: "#1f6fb2" }] },
        options: {
          scales: { y: { min: 0, max: 1 } },
          plugins: { legend: { display: false }, tooltip: countTooltip(levels) },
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
