// How the page's own script (web/*.js) is linted: ESLint's recommended
// rules, the browser's globals, and the one form of module that
// web/assemble.cmake knows how to join into zolt.html. The test web.lint
// runs it from the build tree, where npm ci put the packages it imports.
import js from '@eslint/js';
import globals from 'globals';

// What the assembly cannot join, each with the form to write instead. It
// reads `import { a, b } from './file.js';` and `export` before a function,
// a class or a const of one name; an exported binding never changes, so
// that what a module imports is what its file exported.
const ASSEMBLED_ONLY = [
    { selector: 'ImportDefaultSpecifier', message: 'import by name: import { a } from \'./file.js\'' },
    { selector: 'ImportNamespaceSpecifier', message: 'import by name: import { a } from \'./file.js\'' },
    { selector: 'ImportDeclaration[specifiers.length=0]', message: 'a module is imported for its names' },
    { selector: 'ExportDefaultDeclaration', message: 'export a name: export function f' },
    { selector: 'ExportAllDeclaration', message: 'import the names where they are used' },
    { selector: 'ExportNamedDeclaration[declaration=null]', message: 'put export before the declaration' },
    { selector: 'ExportNamedDeclaration > VariableDeclaration[kind!="const"]',
      message: 'an exported binding is a const: what changes is reached through a function' },
    { selector: 'ExportNamedDeclaration > VariableDeclaration[declarations.length>1]',
      message: 'one const per export' },
    { selector: 'ExportNamedDeclaration > VariableDeclaration > VariableDeclarator[id.type!="Identifier"]',
      message: 'export a plain name, not a pattern' },
];

export default [
    js.configs.recommended,
    {
        files: ['**/*.js'],
        languageOptions: {
            ecmaVersion: 2022,
            sourceType: 'module',
            globals: globals.browser,
        },
        linterOptions: { reportUnusedDisableDirectives: 'error' },
        rules: {
            'no-restricted-syntax': ['error', ...ASSEMBLED_ONLY],
            'no-unused-vars': ['error', { caughtErrors: 'none' }],
            'no-var': 'error',
            'prefer-const': 'error',
            eqeqeq: 'error',
            'no-shadow': 'error',
            'no-use-before-define': ['error', { functions: false, classes: true, variables: true }],
            'no-implicit-coercion': 'error',
            'consistent-return': 'error',
        },
    },
];
