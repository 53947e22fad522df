// The box where a walk is typed or pasted and checked as eulercheck checks it: its verdict in
// eulercheck's words, and on the drawing the walk as far as it went right, with its first mistake.
function checkTyped() {
  const checked = checkWalk(ui.answer.value);
  const text = "Your walk: " + checked.verdict;
  ui.checked.textContent = text;
  ui.checked.className = checked.right ? "right" : "wrong";
  ui.announce.textContent = text;
  drawTried(checked);
  ui.tryShows.textContent = "The drawing shows the walk typed in, as far as it goes right; a click on an edge goes " +
    "back to the walk you build.";
}
ui.check.addEventListener("click", checkTyped);
