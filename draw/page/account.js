// The drawing in words, for a screen reader and for anyone who would rather read than look: each
// vertex with the edges still unused in its list, in the list's order, and the walk being made, as
// the step shown leaves them. It is told while it is open, a row changed only when its text does.
const accountRows = [];
let accountStep = null, accountAbout = null;
if (ui.drawing) ui.drawing.setAttribute("aria-details", "account");

function tellAccount(step, about) {
  accountStep = step;
  accountAbout = about;
  if (!ui.account.open) return;
  const reading = step.kind === "read" || step.kind === "report";
  const here = about.here !== undefined ? " At " + name(about.here) + "." : "";
  ui.accountWalk.textContent = reading ? "The file is being read: the lists, and so the unused edges, are whole once " +
    "it is read and repaired." : ui.walking.hidden ? "No walk is being made at this step." : ui.walking.textContent + "." + here;
  ui.accountList.hidden = reading;
  if (reading) return;
  if (accountRows.length === 0) {
    data.names.forEach(() => accountRows.push(document.createElement("li")));
    ui.accountList.replaceChildren(...accountRows);
  }
  data.names.forEach((_, vertex) => {
    const left = listAt(vertex, walkOf);
    const text = name(vertex) + ": " + (left.length === 0 ? "no unused edge" : left.length +
      (left.length === 1 ? " unused edge, to " : " unused edges, to ") + left.map(name).join(", "));
    if (accountRows[vertex].textContent !== text) accountRows[vertex].textContent = text;
  });
  reachable(ui.accountList);
}
ui.account.addEventListener("toggle", () => { if (accountStep) tellAccount(accountStep, accountAbout); });
