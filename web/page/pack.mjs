// Packs a file for the page in the browser: its bytes compressed as raw DEFLATE, at the highest
// level, written as base64, which the page inflates with DecompressionStream("deflate-raw").
//
//   node pack.mjs INPUT OUTPUT
import { readFileSync, writeFileSync, renameSync } from "node:fs";
import { deflateRawSync, constants } from "node:zlib";

const [input, output] = process.argv.slice(2);
const packed = deflateRawSync(readFileSync(input), { level: constants.Z_BEST_COMPRESSION, memLevel: 9 });
writeFileSync(output + ".part", packed.toString("base64"));
renameSync(output + ".part", output);
