// The page's elements that the script fills in and listens to.
const byId = (id) => document.getElementById(id);
const ui = {
  caption: byId("caption"), narration: byId("narration"), silent: byId("silent"), walks: byId("walks"),
  solution: byId("solution"), position: byId("position"), slider: byId("slider"), play: byId("play"),
  speed: byId("speed"), first: byId("first"), previous: byId("previous"), next: byId("next"), last: byId("last"),
  walking: byId("walking"), whole: byId("whole"), parts: byId("parts").children, told: byId("told"),
  drawing: document.querySelector("#drawing svg"), predict: byId("predict"), tally: byId("tally"),
  question: byId("question"), ask: byId("ask"), choices: byId("choices"), verdict: byId("verdict"),
  hint: byId("hint"), hinted: byId("hinted"), goOn: byId("goon"), summary: byId("summary"),
  why: byId("why"), solutionHead: byId("solutionhead"), announce: byId("announce"),
  account: byId("account"), accountWalk: byId("accountwalk"), accountList: byId("accountlist"),
  tryIt: byId("try"), trying: byId("trying"), tryWalk: byId("trywalk"), tryAt: byId("tryat"), tryEdges: byId("tryedges"),
  tryNext: byId("trynext"), tryTake: byId("trytake"), tryUndo: byId("tryundo"), tryTold: byId("trytold"),
  answer: byId("answer"), check: byId("check"), checked: byId("checked"), tryShows: byId("tryshows"),
};
